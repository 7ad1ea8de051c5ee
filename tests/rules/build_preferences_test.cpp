// The build preferences without a window: the five settings keys read at
// opening and written by OK in their order (only those the file has), Cancel
// and Defaults writing nothing, the buttons checked by exactly their value
// (none for an unknown one), the power radios offered by the catalog's
// families, the check box toggled by its value, and the facts Build receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model_fixture.h"
#include "rules/build_preferences.h"
#include "rules/build_preferences_form.h"
#include "settings_fixture.h"

namespace {

using Form = CBuildPreferencesForm;
using Prefs = CBuildPreferences;

constexpr int kStandardRack = 1007, kSmallRack = 1010, kEnterpriseRack = 1055;
constexpr int kLowPdu = 1012, kHighPdu = 1015, kLowUps = 1018, kHighUps = 1023;
constexpr int kAddSwitch = 1021, kNoSwitch = 1022, kExtraDelete = 1025, kExtraFloor = 1024;

constexpr const char* kShippedKeys = R"(  <RACK V="ADD_SMALL_RACK"/>
  <POWER V="ADD_HV_UPS"/>
  <BCONSWITCH V="NO_CS"/>
  <EXTRA_COMPONENTS V="EXTRA_DELETE"/>
  <SHOW_DLG_BUILD V="NO_SHOW_DLG_BUILD"/>)";

using rulestest::CCatalogDocument;

class BuildPreferences : public modeltest::CSampleCatalog {
 protected:
  void SetUp() override {
    CSampleCatalog::SetUp();
    document_.database = db_.get();
    Settings(kShippedKeys);
  }
  void Settings(const std::string& keys) { settings_.Reset(keys); }
  CIni* Ini() { return &settings_.Ini(); }

  rulestest::CSettingsCopy settings_;
  CCatalogDocument document_;
  Prefs store_;
};

TEST_F(BuildPreferences, OpeningReadsTheKeysAndChecksTheirButtons) {
  Form form(store_, Ini(), &document_);
  form.Open();
  EXPECT_EQ(store_.GetRack(), "ADD_SMALL_RACK");
  EXPECT_EQ(store_.GetPower(), "ADD_HV_UPS");
  EXPECT_EQ(store_.GetConsoleSwitch(), "NO_CS");
  EXPECT_EQ(store_.GetExtraComponents(), "EXTRA_DELETE");
  EXPECT_EQ(store_.GetShowDialog(), "NO_SHOW_DLG_BUILD");
  struct Case {
    int id;
    bool checked;
  };
  for (const Case& c : {Case{kStandardRack, false}, {kSmallRack, true}, {kEnterpriseRack, false}, {kLowPdu, false},
                        {kHighPdu, false}, {kLowUps, false}, {kHighUps, true}, {kAddSwitch, false},
                        {kNoSwitch, true}, {kExtraDelete, true}, {kExtraFloor, false}, {Form::kShowCheckBox, false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(form.GetButton(c.id).checked, c.checked);
  }
  EXPECT_FALSE(form.GetButton(4711).enabled);
}

// The sample catalog holds low- and high-voltage rack PDUs and a high-voltage
// UPS, but no low-voltage UPS.
TEST_F(BuildPreferences, PowerRadiosAreOfferedByTheCatalogsFamilies) {
  Settings(R"(  <POWER V="ADD_LV_UPS"/>)");
  Form form(store_, Ini(), &document_);
  form.Open();
  struct Case {
    int id;
    bool enabled;
  };
  for (const Case& c : {Case{kLowPdu, true}, {kHighPdu, true}, {kLowUps, false}, {kHighUps, true},
                        {kStandardRack, true}, {kAddSwitch, true}, {kExtraFloor, true}, {Form::kShowCheckBox, true}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(form.GetButton(c.id).enabled, c.enabled);
  }
  // The stored choice stays visible, even on a radio the catalog does not offer.
  EXPECT_TRUE(form.GetButton(kLowUps).checked);

  Form noCatalog(store_, Ini(), nullptr);
  noCatalog.Open();
  for (int id : {kLowPdu, kHighPdu, kLowUps, kHighUps}) EXPECT_FALSE(noCatalog.GetButton(id).enabled) << id;
  EXPECT_TRUE(noCatalog.GetButton(kSmallRack).enabled);
}

TEST_F(BuildPreferences, OkWritesTheFiveKeysCancelAndDefaultsWriteNothing) {
  const std::string before = settings_.Text();
  {
    Form form(store_, Ini(), &document_);
    form.Open();
    form.Defaults();  // then Cancel: nothing is called
    EXPECT_EQ(store_.GetRack(), "ADD_STD_RACK");
    EXPECT_TRUE(form.GetButton(kStandardRack).checked);
    EXPECT_TRUE(form.GetButton(kLowPdu).checked);
    EXPECT_TRUE(form.GetButton(Form::kShowCheckBox).checked);
  }
  EXPECT_FALSE(Ini()->IsModified());
  EXPECT_EQ(settings_.Text(), before);

  Form form(store_, Ini(), &document_);
  form.Open();  // reads the settings again: the defaults of the cancelled run are gone
  EXPECT_EQ(store_.GetRack(), "ADD_SMALL_RACK");
  form.Click(kEnterpriseRack);
  form.Click(kHighPdu);
  form.Click(kAddSwitch);
  form.Click(kExtraFloor);
  form.Click(Form::kShowCheckBox);
  EXPECT_TRUE(form.GetButton(kEnterpriseRack).checked);
  EXPECT_FALSE(form.GetButton(kSmallRack).checked);
  form.Accept();
  EXPECT_EQ(Ini()->GetValue("RACK"), "ADD_ENT_RACK");
  EXPECT_EQ(Ini()->GetValue("POWER"), "ADD_HV_RACKPDU");
  EXPECT_EQ(Ini()->GetValue("BCONSWITCH"), "ADD_CS");
  EXPECT_EQ(Ini()->GetValue("EXTRA_COMPONENTS"), "EXTRA_FLOOR");
  EXPECT_EQ(Ini()->GetValue("SHOW_DLG_BUILD"), "SHOW_DLG_BUILD");
  EXPECT_EQ(store_.GetBuildFacts(), (std::vector<std::string>{"ADD_CS", "ADD_HV_RACKPDU", "ADD_ENT_RACK", "EXTRA_FLOOR"}));
}

TEST_F(BuildPreferences, AMissingKeyChecksNothingAndIsNotCreated) {
  Settings(R"(  <POWER V="ADD_HV_RACKPDU"/>
  <BCONSWITCH V="ADD_CS"/>
  <EXTRA_COMPONENTS V="EXTRA_FLOOR"/>
  <SHOW_DLG_BUILD V="BOGUS"/>)");
  Form form(store_, Ini(), &document_);
  form.Open();
  EXPECT_EQ(store_.GetRack(), "");
  for (int id : {kStandardRack, kSmallRack, kEnterpriseRack}) EXPECT_FALSE(form.GetButton(id).checked) << id;
  EXPECT_FALSE(form.GetButton(Form::kShowCheckBox).checked);  // a value that is no word of the box
  form.Click(kExtraDelete);
  form.Accept();
  const std::string saved = settings_.Saved();
  EXPECT_EQ(saved.find("<RACK"), std::string::npos);
  EXPECT_NE(saved.find(R"(<EXTRA_COMPONENTS V="EXTRA_DELETE"/>)"), std::string::npos);
}

TEST_F(BuildPreferences, TheCheckBoxTogglesByItsValue) {
  struct Case {
    const char* start;
    const char* once;
    const char* twice;
  };
  for (const Case& c : {Case{"SHOW_DLG_BUILD", "NO_SHOW_DLG_BUILD", "SHOW_DLG_BUILD"},
                        {"NO_SHOW_DLG_BUILD", "SHOW_DLG_BUILD", "NO_SHOW_DLG_BUILD"},
                        {"", "SHOW_DLG_BUILD", "NO_SHOW_DLG_BUILD"}}) {
    SCOPED_TRACE(c.start);
    Form form(store_, nullptr, &document_);
    store_.SetShowDialog(c.start);
    form.UpdateControls();
    form.Click(Form::kShowCheckBox);
    EXPECT_EQ(store_.GetShowDialog(), c.once);
    EXPECT_EQ(form.GetButton(Form::kShowCheckBox).checked, std::string(c.once) == "SHOW_DLG_BUILD");
    form.Click(Form::kShowCheckBox);
    EXPECT_EQ(store_.GetShowDialog(), c.twice);
  }
}

}  // namespace
