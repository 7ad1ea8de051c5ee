// The Auto Connect Preferences dialog run modally under a display, on the
// shipped settings and sample catalog: it opens with the stored choices and
// greys what the catalog does not offer, a change followed by OK writes the
// fifteen keys, Cancel (also after Defaults) gives the store back the values
// it opened with and writes nothing, and the shell's dialog runner shows it.
#include "rules/wx/auto_connect_preferences_dlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <functional>
#include <memory>

#include "model/model_fixture.h"
#include "null_doc_services.h"
#include "rules/settings_fixture.h"
#include "rules/wx/wx_rule_dialogs.h"
#include "wx_test_util.h"

namespace {

using Form = CAutoConnectPreferencesForm;
using wxtest::Click;
using wxtest::Find;

// The catalog is only pointed to, not owned, and stays null until SetUp fills it in. The unnamed
// namespace keeps this class apart from the one of the same name in rulestest.
class CCatalogDocument : public testsupport::CNullDocServices {
 public:
  CDatabase* GetDatabase() override { return database; }
  CDatabase* database = nullptr;
};

class AutoConnectPreferencesDlg : public modeltest::CSampleCatalog {
 protected:
  // The base SetUp has to come first because `db_` is read right after it, and the form comes last
  // so that the document it receives already serves the catalog.
  void SetUp() override {
    CSampleCatalog::SetUp();
    document_.database = db_.get();
    form_ = std::make_unique<Form>(store_, &settings_.Ini(), &document_);
  }
  // Each call builds a new dialog around the same form; `user` acts while the dialog is modal, and
  // the result is the id of the button that closed it.
  int RunModal(const std::function<void(CAutoConnectPreferencesDlg&)>& user) {
    CAutoConnectPreferencesDlg dlg(nullptr, *form_);
    return wxtest::RunModal(dlg, user);
  }
  // An id that is neither a check box nor a radio records a failure of its own, so the false
  // returned then cannot pass unnoticed in an EXPECT_FALSE.
  static bool Checked(wxWindow& dlg, int id) {
    if (auto* box = dynamic_cast<wxCheckBox*>(dlg.FindWindow(id))) return box->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(dlg.FindWindow(id))) return radio->GetValue();
    ADD_FAILURE() << "no check box or radio " << id;
    return false;
  }
  // SetValue changes the box without sending an event, so the check box event is sent separately;
  // without it the dialog would not react to the change.
  static void Toggle(wxWindow& dlg, int id) {
    auto* box = Find<wxCheckBox>(dlg, id);
    if (box == nullptr) return;
    box->SetValue(!box->GetValue());
    Click(box, wxEVT_CHECKBOX);
  }

  // The form is handed the addresses of the other members, so it is declared last and therefore
  // destroyed first.
  rulestest::CSettingsCopy settings_;
  CCatalogDocument document_;
  CAutoConnectPreferences store_;
  std::unique_ptr<Form> form_;
};

TEST_F(AutoConnectPreferencesDlg, OpensWithTheStoredChoicesAndOkWritesTheFifteenKeys) {
  const int result = RunModal([](CAutoConnectPreferencesDlg& dlg) {
    // These ten ids and the five below should match the values in the shipped settings file, since
    // nothing has been changed yet.
    for (int id : {Form::kAllComponents, Form::kPower, Form::kIncludeCards, Form::kConsole, Form::kRio, Form::kRackPdu,
                   Form::k30Amp, Form::kHighVoltage, Form::kRedundant, Form::kKvmSwitch})
      EXPECT_TRUE(Checked(dlg, id)) << id;
    for (int id : {Form::kExistingPower, Form::kFePdu, Form::kC13Pdu, Form::kLowVoltage, Form::kQrlSwitch})
      EXPECT_FALSE(Checked(dlg, id)) << id;
    EXPECT_FALSE(dlg.FindWindow(Form::kSelectedComponent)->IsShown());
    EXPECT_FALSE(dlg.FindWindow(Form::kAddUps)->IsShown());
    EXPECT_FALSE(dlg.FindWindow(Form::kFePdu)->IsEnabled());   // the catalog has none
    EXPECT_FALSE(dlg.FindWindow(Form::kC19Pdu)->IsEnabled());
    EXPECT_FALSE(dlg.FindWindow(Form::kQrlSwitch)->IsEnabled());
    EXPECT_TRUE(dlg.FindWindow(Form::kKvmSwitch)->IsEnabled());
    EXPECT_TRUE(dlg.FindWindow(wxID_OK)->IsEnabled());

    // The enterprise C13 PDU replaces the rack PDU and offers the 16 A feed.
    Toggle(dlg, Form::kC13Pdu);
    EXPECT_FALSE(Checked(dlg, Form::kRackPdu));
    EXPECT_FALSE(dlg.FindWindow(Form::kRackPdu)->IsEnabled());
    EXPECT_TRUE(dlg.FindWindow(Form::k30Amp)->IsEnabled());
    // Redundancy was checked on opening, so this clears it and should end up as NO_REDUNDANT in
    // the file.
    Toggle(dlg, Form::kRedundant);
    Click(Find<wxButton>(dlg, wxID_OK), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_OK);
  // Saved() writes the settings and reads the file back, so the lines below are looked for on disk
  // and not just in memory.
  const std::string saved = settings_.Saved();
  // Whole elements are matched, so DEFAULT must survive the write untouched. Only three values
  // differ from their default: the rack PDU (switched off by the C13 choice), the C13 PDU and the
  // redundancy; the other twelve must be written unchanged.
  for (const char* line :
       {R"(<POWER_CONNECTION DEFAULT="DO_POWER" V="DO_POWER"/>)", R"(<INCLUDE_CARDS DEFAULT="DO_CARDS" V="DO_CARDS"/>)",
        R"(<CONSOLE_CONNECTION DEFAULT="DO_CONSOLE" V="DO_CONSOLE"/>)", R"(<RIO_CONNECTION DEFAULT="DO_RIO" V="DO_RIO"/>)",
        R"(<USER_EXISTING_POWER DEFAULT="NO_USE_EXISTING_PD" V="NO_USE_EXISTING_PD"/>)",
        R"(<ADD_RACK_PDU DEFAULT="ADD_RACK_PDU" V="NO_ADD_RACK_PDU"/>)",
        R"(<ADD_FE_PDU DEFAULT="NO_ADD_FE_PDU" V="NO_ADD_FE_PDU"/>)",
        R"(<ADD_C13_PDU DEFAULT="NO_ADD_C13_PDU" V="ADD_C13_PDU"/>)",
        R"(<ADD_C19_PDU DEFAULT="NO_ADD_C19_PDU" V="NO_ADD_C19_PDU"/>)",
        R"(<ADD_FE_30_60AMP DEFAULT="ADD_FE_30" V="ADD_FE_30"/>)", R"(<ADD_UPS DEFAULT="NO_ADD_UPS" V="NO_ADD_UPS"/>)",
        R"(<VOLTAGE DEFAULT="USE_HV" V="USE_HV"/>)", R"(<REDUNDANCY DEFAULT="REDUNDANT" V="NO_REDUNDANT"/>)",
        R"(<USE_EXISTING_CONSOLE DEFAULT="NO_USE_EXISTING_CS" V="NO_USE_EXISTING_CS"/>)",
        R"(<ADD_QRL_KVM_SWITCH DEFAULT="ADD_KVM_SWITCH" V="ADD_KVM_SWITCH"/>)"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
  EXPECT_EQ(store_.GetAddC13Pdu(), "ADD_C13_PDU");
}

TEST_F(AutoConnectPreferencesDlg, CancelRestoresTheChoicesItOpenedWith) {
  const std::string before = settings_.Text();
  CAutoConnectPreferences opened;
  const int result = RunModal([&](CAutoConnectPreferencesDlg& dlg) {
    // The snapshot is taken inside the modal loop because the store receives the stored choices
    // when the dialog opens; a copy made before that could differ from what Cancel has to restore.
    opened = store_;
    Toggle(dlg, Form::kRedundant);
    Toggle(dlg, Form::kRackPdu);
    Click(Find<wxButton>(dlg, Form::kDefaults), wxEVT_BUTTON);
    EXPECT_TRUE(Checked(dlg, Form::kRedundant));  // the factory choice
    // A further change after Defaults makes sure Cancel has something to undo even where the
    // factory choices equal the stored ones. It also shows that switching the console off greys
    // the KVM switch.
    Toggle(dlg, Form::kConsole);
    EXPECT_FALSE(dlg.FindWindow(Form::kKvmSwitch)->IsEnabled());
    Click(Find<wxButton>(dlg, wxID_CANCEL), wxEVT_BUTTON);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(store_, opened);
  EXPECT_EQ(store_.GetRedundancy(), "REDUNDANT");
  // Two separate checks: no change is pending in the settings object, and the file on disk still
  // has its old text.
  EXPECT_FALSE(settings_.Ini().IsModified());
  EXPECT_EQ(settings_.Text(), before);
}

TEST_F(AutoConnectPreferencesDlg, TheShellsDialogsRunIt) {
  CWxRuleDialogs dialogs(nullptr);
  // The click must be queued before the dialog is run, because that call blocks until the dialog
  // closes. The queued function then runs inside the modal loop and finds the dialog among the
  // top-level windows.
  wxTheApp->CallAfter([] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* dlg = dynamic_cast<CAutoConnectPreferencesDlg*>(window); dlg != nullptr && dlg->IsModal())
        Click(Find<wxButton>(*dlg, wxID_CANCEL), wxEVT_BUTTON);
    }
  });
  // The runner reports Cancel as false.
  EXPECT_FALSE(dialogs.RunAutoConnectPreferences(*form_));
  EXPECT_EQ(store_.GetPowerConnection(), "DO_POWER");  // it was opened from the settings
}

}  // namespace
