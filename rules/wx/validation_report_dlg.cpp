/*
 * Shows validation messages as styled text in a window that is hidden and shown again rather than
 * rebuilt. ShowMessages stores the messages, replaces the report control and fills the new one
 * with the pieces from FormatValidationReport, each appended under its own default style. The
 * report control sits outside the sizer, so LayoutReport places it on creation and again on size
 * events. Refresh and Make connections go to document_ when there is one.
 */
#include "rules/wx/validation_report_dlg.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "foundation/services.h"
#include "rules/validation_report.h"

namespace {

// Twips (1/1440 inch) in the tenths of a millimetre of wx indents.
long TenthsOfMm(int twips) { return static_cast<long>(twips) * 254 / 1440; }

wxColour ColourOf(ReportColour colour) {
  switch (colour) {
    case ReportColour::kBlue: return wxColour(0, 0, 255);
    case ReportColour::kRed: return wxColour(255, 0, 0);
    case ReportColour::kWindowText: break;
  }
  return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

}  // namespace

CValidationReportDlg::CValidationReportDlg(wxWindow* parent, IDocServices* document)
    : wxDialog(parent, wxID_ANY, "Validation Report", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      document_(document) {
  CreateButtons();
  RecreateReportControl();
  SetSize(ConvertDialogToPixels(wxSize(475, 286)));
  Bind(wxEVT_SIZE, &CValidationReportDlg::OnSize, this);
  Bind(wxEVT_BUTTON, &CValidationReportDlg::OnClose, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CValidationReportDlg::OnRefresh, this, kRefresh);
  Bind(wxEVT_BUTTON, &CValidationReportDlg::OnMakeConnections, this, kMakeConnections);
}

void CValidationReportDlg::CreateButtons() {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALL, 4);
  buttons->Add(new wxButton(this, kRefresh, "Refresh"), 0, wxALL, 4);
  auto* build = new wxButton(this, kBuild, "Build");
  build->Disable();
  buttons->Add(build, 0, wxALL, 4);
  buttons->Add(new wxButton(this, kMakeConnections, "Make connections..."), 0, wxALL, 4);
  // The buttons keep their row; the report is placed by hand below them.
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(buttons, 0, wxLEFT | wxTOP, 2);
  top->AddStretchSpacer();
  SetSizer(top);
  // Escape acts as the Close button, as there is no Cancel button; OnClose then hides the window.
  SetEscapeId(wxID_OK);
}

// A new control carries over no text, style or scroll position. A pointer taken from GetReport
// before this call is no longer valid after it.
void CValidationReportDlg::RecreateReportControl() {
  if (report_ != nullptr) report_->Destroy();
  report_ = new wxTextCtrl(this, kReport, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxHSCROLL | wxBORDER_SUNKEN);
  // FillReport takes its base font from this default style, so it must be set before filling.
  report_->SetDefaultStyle(wxTextAttr(ColourOf(ReportColour::kWindowText), wxNullColour,
                                      wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).FaceName("Arial"))));
  LayoutReport();
}

void CValidationReportDlg::LayoutReport() {
  if (report_ == nullptr) return;
  const wxSize client = GetClientSize();
  // A client height of 400 gives a report 361 high, from 40 down to 401. The max keeps the height
  // from turning negative in a very low window.
  report_->SetSize(-1, kReportTop, client.GetWidth() + 2, std::max(0, client.GetHeight() + 1 - kReportTop));
}

std::string CValidationReportDlg::GetWarningPrefix() const {
  std::string title;
  // Without a document the title stays empty and the prefix is just ": ".
  if (document_ != nullptr) document_->GetMessageText(std::string(kWarningTitleKey), title);
  return title + ": ";
}

void CValidationReportDlg::FillReport() {
  const wxFont base = report_->GetDefaultStyle().GetFont();
  for (const SReportPiece& piece : FormatValidationReport(messages_, GetWarningPrefix())) {
    wxFont font = base;
    font.SetWeight(piece.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    font.SetUnderlined(piece.underline);
    wxTextAttr style(ColourOf(piece.colour), wxNullColour, font, wxTEXT_ALIGNMENT_LEFT);
    // The hanging offset: the first line starts left of the others.
    const long start = TenthsOfMm(piece.indent.StartTwips());
    const long offset = TenthsOfMm(piece.indent.OffsetTwips());
    // wx adds the second value to the first for the lines after the first: with StartTwips 720 and
    // OffsetTwips 360 the first line starts at 127 tenths of a millimetre and the others at 127 +
    // 63 = 190.
    style.SetLeftIndent(start, offset);
    style.SetRightIndent(TenthsOfMm(piece.indent.RightTwips()));
    report_->SetDefaultStyle(style);
    report_->AppendText(wxString::FromUTF8(piece.text));
  }
  // Back to no indent for whatever is appended later.
  wxTextAttr plain(ColourOf(ReportColour::kWindowText), wxNullColour, base, wxTEXT_ALIGNMENT_LEFT);
  plain.SetLeftIndent(0, 0);
  plain.SetRightIndent(0);
  report_->SetDefaultStyle(plain);
  // Appending can leave the view at the end, so scroll back to the first message.
  report_->ShowPosition(0);
}

void CValidationReportDlg::ShowMessages(std::vector<CMessageItem> messages) {
  messages_ = std::move(messages);
  RecreateReportControl();
  FillReport();
  Show();
  Raise();
}

void CValidationReportDlg::OnSize(wxSizeEvent& event) {
  // Skip lets the default size handling lay out the sizer with the button row; the report is then
  // placed by hand.
  event.Skip();
  LayoutReport();
}

void CValidationReportDlg::OnClose(wxCommandEvent&) { Hide(); }

void CValidationReportDlg::OnRefresh(wxCommandEvent&) {
  if (document_ != nullptr) document_->RunCommand(kValidateCommand);
}

void CValidationReportDlg::OnMakeConnections(wxCommandEvent&) {
  Hide();
  if (document_ != nullptr) document_->ShowComponentConnections();
}
