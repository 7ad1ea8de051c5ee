// The Build Preferences dialog run modally under a display: it opens with the
// stored choices and the power options the sample catalog offers, a changed
// choice is written with the other four keys by OK, Cancel writes nothing
// (also after Defaults), and a click on the check box toggles it.
#include "rules/wx/build_preferences_dlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "model/model_fixture.h"
#include "rules/settings_fixture.h"
#include "rules/wx/wx_rule_dialogs.h"
#include "wx_test_util.h"

namespace {

using wxtest::Click;
using wxtest::Find;

using rulestest::CCatalogDocument;

class BuildPreferencesDlg : public modeltest::CSampleCatalog {
 protected:
  void SetUp() override {
    CSampleCatalog::SetUp();
    document_.database = db_.get();
    settings_.Reset(R"(  <RACK V="ADD_STD_RACK"/>
  <POWER V="ADD_HV_RACKPDU"/>
  <BCONSWITCH V="ADD_CS"/>
  <EXTRA_COMPONENTS V="EXTRA_FLOOR"/>
  <SHOW_DLG_BUILD V="SHOW_DLG_BUILD"/>)");
    form_ = std::make_unique<CBuildPreferencesForm>(store_, &settings_.Ini(), &document_);
  }
  int RunModal(const std::function<void(CBuildPreferencesDlg&)>& user) {
    CBuildPreferencesDlg dlg(nullptr, *form_);
    return wxtest::RunModal(dlg, user);
  }

  rulestest::CSettingsCopy settings_;
  CCatalogDocument document_;
  CBuildPreferences store_;
  std::unique_ptr<CBuildPreferencesForm> form_;
};

TEST_F(BuildPreferencesDlg, OkWritesTheChangedChoiceAndTheOtherKeys) {
  const int result = RunModal([](CBuildPreferencesDlg& dlg) {
    EXPECT_TRUE(Find<wxRadioButton>(dlg, 1007)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(dlg, 1010)->GetValue());
    EXPECT_TRUE(Find<wxRadioButton>(dlg, 1015)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(dlg, 1018)->IsEnabled());  // no low-voltage UPS in the catalog
    EXPECT_TRUE(Find<wxRadioButton>(dlg, 1023)->IsEnabled());
    EXPECT_TRUE(Find<wxCheckBox>(dlg, CBuildPreferencesForm::kShowCheckBox)->GetValue());
    wxtest::Choose(dlg, 1055);
    // A group shows one choice: the rack radio that was checked is no longer.
    EXPECT_FALSE(Find<wxRadioButton>(dlg, 1007)->GetValue());
    Click(Find<wxCheckBox>(dlg, CBuildPreferencesForm::kShowCheckBox), wxEVT_CHECKBOX);
    EXPECT_FALSE(Find<wxCheckBox>(dlg, CBuildPreferencesForm::kShowCheckBox)->GetValue());
    Click(Find<wxButton>(dlg, wxID_OK), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_OK);
  const std::string saved = settings_.Saved();
  for (const char* line : {R"(<RACK V="ADD_ENT_RACK"/>)", R"(<POWER V="ADD_HV_RACKPDU"/>)", R"(<BCONSWITCH V="ADD_CS"/>)",
                           R"(<EXTRA_COMPONENTS V="EXTRA_FLOOR"/>)", R"(<SHOW_DLG_BUILD V="NO_SHOW_DLG_BUILD"/>)"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
}

TEST_F(BuildPreferencesDlg, CancelWritesNothingEvenAfterDefaults) {
  const std::string before = settings_.Text();
  const int result = RunModal([](CBuildPreferencesDlg& dlg) {
    wxtest::Choose(dlg, 1010);
    Click(Find<wxButton>(dlg, CBuildPreferencesForm::kDefaultsButton), wxEVT_BUTTON);
    EXPECT_TRUE(Find<wxRadioButton>(dlg, 1007)->GetValue());
    EXPECT_TRUE(Find<wxRadioButton>(dlg, 1012)->GetValue());  // the factory power choice
    Click(Find<wxButton>(dlg, wxID_CANCEL), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_FALSE(settings_.Ini().IsModified());
  EXPECT_EQ(settings_.Text(), before);
}

TEST_F(BuildPreferencesDlg, TheShellsDialogsRunIt) {
  CWxRuleDialogs dialogs(nullptr);
  wxTheApp->CallAfter([] {
    // The modal dialog is the active top-level window now.
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* dlg = dynamic_cast<CBuildPreferencesDlg*>(window); dlg != nullptr && dlg->IsModal())
        Click(Find<wxButton>(*dlg, wxID_OK), wxEVT_BUTTON);
    }
  });
  EXPECT_TRUE(dialogs.RunBuildPreferences(*form_));
  EXPECT_TRUE(settings_.Ini().IsModified());
}

}  // namespace
