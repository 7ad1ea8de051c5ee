/*
 * Creates the wx windows behind IRuleDialogs. The two preferences dialogs live on the stack for
 * one modal run and give true just for wxID_OK, while the validation report is a heap window whose
 * life follows the CWxValidationReport handed to the caller.
 */
#include "rules/wx/wx_rule_dialogs.h"

#include "rules/wx/auto_connect_preferences_dlg.h"
#include "rules/wx/build_preferences_dlg.h"
#include "rules/wx/validation_report_dlg.h"

namespace {

// Owns a report window: top-level windows are destroyed by wx when it is
// safe (events of the window may still be pending), not deleted.
class CWxValidationReport : public IValidationReport {
 public:
  CWxValidationReport(wxWindow* parent, IDocServices* document)
      : window_(new CValidationReportDlg(parent, document)) {}
  ~CWxValidationReport() override {
    // Destroy of a top-level window is delayed until pending events are done, so Hide takes it off
    // the screen at once.
    window_->Hide();
    window_->Destroy();
  }
  // A copy would destroy the same window a second time.
  CWxValidationReport(const CWxValidationReport&) = delete;
  CWxValidationReport& operator=(const CWxValidationReport&) = delete;

  void ShowMessages(std::vector<CMessageItem> messages) override { window_->ShowMessages(std::move(messages)); }

 private:
  CValidationReportDlg* window_;
};

}  // namespace

bool CWxRuleDialogs::RunBuildPreferences(CBuildPreferencesForm& form) {
  CBuildPreferencesDlg dialog(parent_, form);
  return dialog.ShowModal() == wxID_OK;
}

bool CWxRuleDialogs::RunAutoConnectPreferences(CAutoConnectPreferencesForm& form) {
  CAutoConnectPreferencesDlg dialog(parent_, form);
  return dialog.ShowModal() == wxID_OK;
}

std::unique_ptr<IValidationReport> CWxRuleDialogs::CreateValidationReport(IDocServices* document) {
  return std::make_unique<CWxValidationReport>(parent_, document);
}
