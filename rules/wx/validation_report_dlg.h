// The modeless "Validation Report" window: Close, "Refresh", "Build" (always
// disabled) and "Make connections..." along the top, and below them a
// read-only rich text report of the last validation's messages, formatted by
// kind (FormatValidationReport). The window handles neither Refresh nor Build:
// it hands their commands to the document, as it hands "Make connections..."
// to the document's Component Connections after closing.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "rules/message_item.h"

class wxTextCtrl;
class IDocServices;

class CValidationReportDlg : public wxDialog {
 public:
  /// The document's commands behind "Build" and "Refresh".
  static constexpr int kBuildCommand = 32798;
  static constexpr int kValidateCommand = 32799;
  /// Control ids (wx keeps window ids below 32767, so the two command buttons
  /// carry ids of their own).
  enum : int {
    kBuild = 1018,
    kRefresh = 1019,
    kMakeConnections = 1020,
    kReport = 1021,
  };
  /// The report control starts this many pixels below the top of the window.
  static constexpr int kReportTop = 40;

  /// A hidden window whose commands go to `document` (may be null).
  CValidationReportDlg(wxWindow* parent, IDocServices* document);

  void SetDocument(IDocServices* document) { document_ = document; }
  /// Keeps copies of the messages, fills a new, empty report control with them
  /// and shows the window.
  void ShowMessages(std::vector<CMessageItem> messages);
  /// The messages being shown.
  const std::vector<CMessageItem>& GetMessages() const { return messages_; }
  /// The report control; never null.
  wxTextCtrl* GetReport() const { return report_; }

 private:
  void CreateButtons();
  /// Replaces the report control by an empty one in the same place.
  void RecreateReportControl();
  void FillReport();
  /// The report over the client area, one pixel beyond it on every side,
  /// below the buttons.
  void LayoutReport();
  // The document's text of the warning title and ": ".
  std::string GetWarningPrefix() const;

  void OnSize(wxSizeEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnRefresh(wxCommandEvent& event);
  void OnMakeConnections(wxCommandEvent& event);

  IDocServices* document_;
  std::vector<CMessageItem> messages_;
  wxTextCtrl* report_ = nullptr;
};
