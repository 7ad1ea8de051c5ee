// The Validation Report window under a display: it shows the pieces of each
// message kind in their colour and weight, replaces the report at each showing
// (its own copies of the messages), leaves Build disabled, and hands Refresh
// to the document's Validate command and "Make connections..." to the
// document's Component Connections after closing.
#include "rules/wx/validation_report_dlg.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <wx/textctrl.h>

#include "message_doc_services.h"
#include "rules/wx/wx_rule_dialogs.h"
#include "wx_test_util.h"

namespace {

using wxtest::Click;
using wxtest::Find;

// The shell's document, until it exists: it records the commands it receives.
class CCommandDocument : public testsupport::CMessageDocServices {
 public:
  void RunCommand(int id) override { commands.push_back(id); }
  void ShowComponentConnections() override { ++connectionsShown; }
  std::vector<int> commands;
  int connectionsShown = 0;
};

class ValidationReportDlg : public ::testing::Test {
 protected:
  void TearDown() override {
    dlg_->Hide();
    dlg_->Destroy();
  }
  CCommandDocument doc_;
  CValidationReportDlg* dlg_ = new CValidationReportDlg(nullptr, &doc_);
};

TEST_F(ValidationReportDlg, ShowsTheMessagesByKind) {
  EXPECT_FALSE(dlg_->IsShown());
  dlg_->ShowMessages({CMessageItem("CATEGORY", "Racks"), CMessageItem("WARNING", "Rack A is not stable"),
                      CMessageItem("MESSAGE_ARROW", "Move heavy units down"), CMessageItem("NOTE", "hidden")});
  EXPECT_TRUE(dlg_->IsShown());
  wxTextCtrl* report = dlg_->GetReport();
  EXPECT_EQ(report->GetValue(), "\nRacks\n\nWarning: Rack A is not stable\n-> Move heavy units down\n\n");

  const auto styleAt = [report](const wxString& text) {
    wxTextAttr style;
    EXPECT_TRUE(report->GetStyle(report->GetValue().Find(text) + 1, style)) << text;
    return style;
  };
  const wxTextAttr category = styleAt("Racks");
  EXPECT_EQ(category.GetTextColour(), wxColour(0, 0, 255));
  EXPECT_EQ(category.GetFontWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_TRUE(category.GetFontUnderlined());
  const wxTextAttr warning = styleAt("Rack A");
  EXPECT_EQ(warning.GetTextColour(), wxColour(255, 0, 0));
  EXPECT_EQ(warning.GetFontWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(styleAt("Move heavy").GetFontWeight(), wxFONTWEIGHT_NORMAL);
}

TEST_F(ValidationReportDlg, EachShowingReplacesTheReport) {
  std::vector<CMessageItem> first{CMessageItem("MESSAGE", "first")};
  dlg_->ShowMessages(first);
  first.clear();  // the window keeps its own copies
  EXPECT_EQ(dlg_->GetMessages().size(), 1u);
  dlg_->ShowMessages({CMessageItem("MESSAGE", "second")});
  EXPECT_EQ(dlg_->GetReport()->GetValue(), "second\n");
  EXPECT_EQ(Find<wxTextCtrl>(*dlg_, CValidationReportDlg::kReport), dlg_->GetReport());
  EXPECT_GE(dlg_->GetReport()->GetPosition().y, CValidationReportDlg::kReportTop);
}

TEST_F(ValidationReportDlg, CommandsGoToTheDocument) {
  dlg_->ShowMessages({});
  EXPECT_FALSE(Find<wxButton>(*dlg_, CValidationReportDlg::kBuild)->IsEnabled());
  Click(Find<wxButton>(*dlg_, CValidationReportDlg::kRefresh), wxEVT_BUTTON);
  EXPECT_EQ(doc_.commands, std::vector<int>{32799});
  EXPECT_TRUE(dlg_->IsShown());
  Click(Find<wxButton>(*dlg_, CValidationReportDlg::kMakeConnections), wxEVT_BUTTON);
  EXPECT_FALSE(dlg_->IsShown());
  EXPECT_EQ(doc_.connectionsShown, 1);
  dlg_->ShowMessages({});
  Click(Find<wxButton>(*dlg_, wxID_OK), wxEVT_BUTTON);  // Close
  EXPECT_FALSE(dlg_->IsShown());
  EXPECT_EQ(doc_.commands.size(), 1u);
}

TEST(ValidationReport, TheShellsDialogsMakeAWindowTheyDestroy) {
  CCommandDocument doc;
  CWxRuleDialogs dialogs(nullptr);
  const auto shown = [] {
    return std::count_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* w) {
      return dynamic_cast<CValidationReportDlg*>(w) != nullptr && w->IsShown();
    });
  };
  auto report = dialogs.CreateValidationReport(&doc);
  EXPECT_EQ(shown(), 0);
  report->ShowMessages({CMessageItem("MESSAGE", "OK")});
  EXPECT_EQ(shown(), 1);
  report.reset();
  EXPECT_EQ(shown(), 0);
}

}  // namespace
