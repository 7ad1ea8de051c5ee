// Validate under a display, with the shell's windows: the validator shows its
// report in the Validation Report window, and the window's Refresh reaches
// the document's Validate command (the stand-in of the shell's document runs
// the configuration's Validate and records it), which shows the new report in
// the same window.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "rules/engine_fixture.h"
#include "rules/wx/validation_report_dlg.h"
#include "rules/wx/wx_rule_dialogs.h"
#include "wx_test_util.h"

namespace {

// The shell's document until it exists: its Validate command validates the
// configuration, as the document's command will.
class CValidatingDocument : public modeltest::CModelDocument {
 public:
  void RunCommand(int id) override {
    commands.push_back(id);
    if (id == CValidationReportDlg::kValidateCommand && configuration != nullptr) configuration->Validate();
  }
  std::vector<int> commands;
};

class ValidationWindow : public modeltest::CSampleCatalog {
 protected:
  void SetUp() override {
    CSampleCatalog::SetUp();
    doc_.database = db_.get();
    configuration_ = std::make_unique<CConfiguration>(&doc_, &app_, &factory_);
    doc_.configuration = configuration_.get();
  }
  void TearDown() override {
    doc_.configuration = nullptr;
    configuration_.reset();
  }
  static CValidationReportDlg* ShownReport() {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* report = dynamic_cast<CValidationReportDlg*>(window); report != nullptr && report->IsShown())
        return report;
    return nullptr;
  }

  CValidatingDocument doc_;
  enginetest::CTestApp app_;
  CWxRuleDialogs dialogs_{nullptr};
  CRuleEngineFactory factory_{&dialogs_};
  std::unique_ptr<CConfiguration> configuration_;
};

TEST_F(ValidationWindow, RefreshValidatesAgainThroughTheDocument) {
  EXPECT_EQ(ShownReport(), nullptr);
  ASSERT_EQ(configuration_->Validate(), 7);
  CValidationReportDlg* report = ShownReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetReport()->GetValue(), wxString::FromUTF8(doc_.Text("INF_MSG_DEFVALIDATION") + "\n"));

  IComponent* server = Make("S1U").release();
  ASSERT_EQ(configuration_->GetFloorArea().AddChild(server), 7);
  wxtest::Click(wxtest::Find<wxButton>(*report, CValidationReportDlg::kRefresh), wxEVT_BUTTON);
  EXPECT_EQ(doc_.commands, std::vector<int>{CValidationReportDlg::kValidateCommand});
  EXPECT_EQ(ShownReport(), report);  // the same window, with the new report
  EXPECT_TRUE(report->GetReport()->GetValue().Contains(wxString::FromUTF8(doc_.Text("INF_MSG_VAL_FLOOR_SERVERS"))));
}

}  // namespace
