// The Auto Connect preferences: the store of the fifteen choices (facts in
// their order, read from "V" or "DEFAULT", written back), and the dialog's
// form without a window: the control rules after each click as a table of
// cases, the enabling keys and the small rack, the catalog's offers (voltage
// folders, amperage families, no console switch), Defaults, OK and Cancel.
#include "rules/auto_connect_preferences_form.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/menu_entry.h"
#include "configuration_fixture.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "model/configuration.h"
#include "rules/auto_connect_preferences.h"
#include "test_support.h"

namespace {

using Form = CAutoConnectPreferencesForm;
using Prefs = CAutoConnectPreferences;

// The offers of the test catalog: a rack PDU and three enterprise or
// front-end PDUs for high voltage, one rack PDU for low voltage, a UPS, and a
// console switch.
constexpr const char* kFullMenu = R"(
  <MENU displayText="Power" description="POWER" iconIdx="1">
    <MENU displayText="Low voltage" description="POWER_LV" iconIdx="1">
      <ENTRY_ID file="Components"><KEY v="LVPDU"/></ENTRY_ID>
    </MENU>
    <MENU displayText="High voltage" description="POWER_HV" iconIdx="1">
      <ENTRY_ID file="Components"><KEY v="RACKPDU"/><KEY v="FE60"/><KEY v="C13P"/><KEY v="C19P"/></ENTRY_ID>
    </MENU>
    <MENU displayText="UPS" description="POWER_UPS" iconIdx="1">
      <ENTRY_ID file="Components"><KEY v="UPS"/></ENTRY_ID>
    </MENU>
  </MENU>
  <MENU displayText="Console switches" description="CS" iconIdx="1">
    <ENTRY_ID file="Components"><KEY v="KVM"/></ENTRY_ID>
  </MENU>
  <MENU displayText="Racks" description="RACKS" iconIdx="1">
    <ENTRY_ID file="Containers"><KEY v="SR11"/></ENTRY_ID>
  </MENU>)";

// The offer type of the test catalog, whose menu root shows "All".
constexpr const char* kOffer = "POWER_4_AUTOCONNECT_All";

// Gives each test a private copy of the settings, a small catalog and one form working on store_.
// A test loads a catalog, adjusts settings and then calls Open, which is where the form takes its
// choices, enabling keys and catalog offers from. Tests of the store alone need no catalog.
class AutoConnectPreferences : public modeltest::CSmallCatalog {
 protected:
  // Builds the common starting point: every enabling key "true" and all fifteen choices stored
  // under "V". The cases then write only the settings in which they differ from it. The base
  // set-up runs first.
  void SetUp() override {
    CSmallCatalog::SetUp();
    // Every control may be touched, so that the rules show; cases narrow it.
    for (const Form::SControl& control : Form::kControls)
      if (!control.enablingKey.empty()) ini_.SetSolutionSetting(std::string(control.enablingKey), "true");
    // Power comes from an added rack PDU at 30 A and high voltage, the console from a KVM switch.
    // This is a state in which OK is allowed, so a case that expects it disabled has to cause that
    // itself.
    SetChoices({{"POWER_CONNECTION", "DO_POWER"},       {"INCLUDE_CARDS", "DO_CARDS"},
                {"CONSOLE_CONNECTION", "DO_CONSOLE"},   {"RIO_CONNECTION", "NO_RIO"},
                {"USER_EXISTING_POWER", "NO_USE_EXISTING_PD"}, {"ADD_RACK_PDU", "ADD_RACK_PDU"},
                {"ADD_FE_PDU", "NO_ADD_FE_PDU"},        {"ADD_C13_PDU", "NO_ADD_C13_PDU"},
                {"ADD_C19_PDU", "NO_ADD_C19_PDU"},      {"ADD_FE_30_60AMP", "ADD_FE_30"},
                {"ADD_UPS", "NO_ADD_UPS"},              {"VOLTAGE", "USE_HV"},
                {"REDUNDANCY", "REDUNDANT"},            {"USE_EXISTING_CONSOLE", "NO_USE_EXISTING_CS"},
                {"ADD_QRL_KVM_SWITCH", "ADD_KVM_SWITCH"}});
  }
  // The document and the configuration point at each other; the document's pointer is cleared
  // first so that it never refers to a destroyed configuration.
  void TearDown() override {
    doc_.configuration = nullptr;
    configuration_.reset();
  }

  /// Loads the test catalog with this menu.
  void LoadCatalog(const std::string& menu) {
    using modeltest::Row;
    // Lists the families that the rows below use; kOffer is one of them, so a row can be marked as
    // an offer simply by membership.
    STables tables;
    tables.families = {"RACK", "SMALL_RACK_11U", "POWER_DEVICE", "CONSOLE_SWITCH", kOffer,  "FE_PDU",
                       "C13_PDU", "C19_PDU",      "AMPS_30",      "AMPS_60",        "PHASE_3"};
    // Makes a power row of one rack unit. Each gets POWER_DEVICE and kOffer in front of its own
    // families: "C13P" ends up with POWER_DEVICE, kOffer, C13_PDU, AMPS_30.
    const auto power = [](const std::string& gid, std::vector<std::string> families) {
      families.insert(families.begin(), {"POWER_DEVICE", kOffer});
      return Row({{"gid", gid}, {"h", "44.45"}, {"w", "482.6"}, {"d", "300"}}, {{"fam", families}});
    };
    // FE30 and C19P3 are in the table but not in kFullMenu, so with that menu they exist as rows
    // without being reachable from a folder. KVM carries no kOffer, which makes it the row that a
    // search for power offers has to pass over.
    tables.components = {power("RACKPDU", {}),
                         power("FE60", {"FE_PDU", "AMPS_60"}),
                         power("C13P", {"C13_PDU", "AMPS_30"}),
                         power("C19P", {"C19_PDU", "AMPS_60"}),
                         power("LVPDU", {}),
                         power("UPS", {}),
                         power("FE30", {"FE_PDU", "AMPS_30"}),
                         power("C19P3", {"C19_PDU", "PHASE_3"}),
                         Row({{"gid", "KVM"}, {"h", "44.45"}, {"w", "482.6"}}, {{"fam", {"CONSOLE_SWITCH"}}})};
    // The one container is both a RACK and a SMALL_RACK_11U; AddSmallRack builds its rack from
    // this row.
    tables.containers = {Row({{"gid", "SR11"}, {"h", "500"}, {"w", "600"}, {"d", "1000"}},
                             {{"fam", {"RACK", "SMALL_RACK_11U"}}})};
    tables.menu = menu;
    Load(tables);
    // The form keeps the document's address from construction, so the loaded database has to be
    // put into that document here, before Open looks for a menu.
    doc_.database = db_.get();
  }
  void LoadCatalog() { LoadCatalog(kFullMenu); }

  // Writes the given keys and leaves the others as they were. Enabling keys such as
  // "POWER_CONNECTION_BUTTON" go through here as well as choices, and an empty value stands for a
  // key that is missing.
  void SetChoices(const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) ini_.SetSolutionSetting(key, value);
  }
  /// A copy of the shipped settings with their grammar.
  static std::string CopySettings(const testsupport::TempDir& dir) {
    // Tests change and save the settings, so they work on files in the temporary folder and the
    // shipped ones stay untouched. The grammar is written beside the settings; the path of the
    // settings file is returned.
    const std::string data = std::string(TOVRIN_DATA_DIR) + "/Settings/";
    dir.Write("Settings/dorvex_ini.xsd", testsupport::ReadFile(data + "dorvex_ini.xsd"));
    return dir.Write("Settings/dorvex_ini.xml", testsupport::ReadFile(data + "dorvex_ini.xml"));
  }
  /// A configuration whose suite holds the small rack.
  void AddSmallRack() {
    // Needs LoadCatalog first, since the rack is made from the catalog's SR11 row.
    configuration_ = std::make_unique<CConfiguration>(&doc_, nullptr, nullptr);
    doc_.configuration = configuration_.get();
    // release() hands the rack over to the configuration, which answers 0 when it has taken it. A
    // failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(configuration_->AppendRack(Make("SR11").release()), 0);
  }

  // The order of these members matters: they are built from top to bottom, and the log, the
  // settings copy, the reader and the form each use ones declared above them. Destruction runs the
  // other way, so the folder is removed after everything that works in it.
  testsupport::TempDir tmp_;
  CLogFile settingsLog_{tmp_.dir() + "settings.log", false};
  std::string settingsPath_ = CopySettings(tmp_);
  CIni ini_{settingsPath_, &settingsLog_};
  modeltest::CModelDocument doc_;
  std::unique_ptr<CConfiguration> configuration_;
  Prefs store_;
  // Shares store_ with the tests: what Open, Defaults, Accept and Cancel do to the choices is read
  // directly from store_.
  Form form_{store_, &ini_, &doc_};
};

// --- The store -------------------------------------------------------------------

TEST_F(AutoConnectPreferences, TheStoreAnswersEmptyUntilRead) {
  // Before the first Read each choice is empty text, and empty choices add no fact, so the list
  // has no entries rather than fifteen empty ones.
  for (std::size_t i = 0; i < Prefs::kChoiceCount; ++i) EXPECT_EQ(store_.Get(Prefs::Choice(i)), "") << i;
  EXPECT_TRUE(store_.GetFacts().empty());
}

TEST_F(AutoConnectPreferences, FactsFollowTheChoiceOrder) {
  store_.Read(ini_, "V");
  // The order is that of the store's choices. It is not the order of the keys: the map in SetUp is
  // sorted and would begin with ADD_C13_PDU, while the facts begin with the power connection.
  EXPECT_EQ(store_.GetFacts(),
            (std::vector<std::string>{"DO_POWER", "DO_CARDS", "DO_CONSOLE", "NO_RIO", "NO_USE_EXISTING_PD",
                                      "ADD_RACK_PDU", "NO_ADD_FE_PDU", "NO_ADD_C13_PDU", "NO_ADD_C19_PDU",
                                      "ADD_FE_30", "NO_ADD_UPS", "USE_HV", "REDUNDANT", "NO_USE_EXISTING_CS",
                                      "ADD_KVM_SWITCH"}));
  // A second Read replaces the values of the first; now they come from the factory attribute.
  store_.Read(ini_, "DEFAULT");
  EXPECT_EQ(store_.GetPowerConnection(), ini_.GetSolutionSetting("POWER_CONNECTION", "DEFAULT"));
  // An attribute that no setting has reads as empty for each choice and wipes what was read
  // before, so no stale fact survives.
  store_.Read(ini_, "NO_SUCH_ATTRIBUTE");
  EXPECT_TRUE(store_.GetFacts().empty());
}

// --- The control rules -------------------------------------------------------------

struct SExpected {
  // The two states are compared separately because a greyed control can keep its check mark: in
  // case 1.10 the rack PDU is expected checked and disabled.
  int id;
  bool checked;
  bool enabled;
};

// One row of the table: settings laid over those of SetUp, controls clicked in this order after
// opening, and the controls to look at afterwards. Controls that a row does not list are not
// checked.
struct SRuleCase {
  const char* label;
  std::map<std::string, std::string> settings;  // choices and enabling keys
  std::vector<int> clicks;
  std::vector<SExpected> expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const SRuleCase& c, std::ostream* os) { *os << c.label; }

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second test base.
class ControlRules : public AutoConnectPreferences, public ::testing::WithParamInterface<SRuleCase> {};

// Case 1.4 as an example: SetUp leaves 30 A checked and C19 unchecked. The click on C19 checks it,
// moves the amperage from 30 A to 60 A, and greys the front-end and C13 PDUs, while the rack PDU
// stays checked.
TEST_P(ControlRules, ClicksLeaveTheControlsAsTheRulesSay) {
  const SRuleCase& c = GetParam();
  LoadCatalog();
  // Settings must be in place before Open, because an opened form no longer looks at them.
  SetChoices(c.settings);
  form_.Open();
  // Clicks go through the form's own enabling check. In case 1.13 both clicked controls are
  // disabled by their keys, and power stays checked and C19 unchecked as stored.
  for (int id : c.clicks) form_.Click(id);
  for (const SExpected& e : c.expected) {
    const Form::SControlState state = form_.GetControl(e.id);
    // The control's text goes into the message, so an expected id has to be one that FindControl
    // knows.
    EXPECT_EQ(state.checked, e.checked) << Form::FindControl(e.id)->text << " checked";
    EXPECT_EQ(state.enabled, e.enabled) << Form::FindControl(e.id)->text << " enabled";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlRules,
    ::testing::Values(
        SRuleCase{"1.1 opened: a rack PDU at 30 A, the amperage greyed without an enterprise PDU",
                  {},
                  {},
                  {{Form::kAllComponents, true, true},
                   {Form::kRackPdu, true, true},
                   {Form::kExistingPower, false, false},
                   {Form::k30Amp, true, false},
                   {Form::k60Amp, false, false},
                   {Form::kHighVoltage, true, true},
                   {Form::kQrlSwitch, false, true},
                   {Form::kKvmSwitch, true, true},
                   {Form::kAddUps, false, false},
                   {Form::kOk, false, true}}},
        SRuleCase{"1.2 the front-end PDU checks the rack PDU and clears both enterprise PDUs",
                  {},
                  {Form::kFePdu},
                  {{Form::kFePdu, true, true},
                   {Form::kRackPdu, true, true},
                   {Form::kC13Pdu, false, false},
                   {Form::kC19Pdu, false, false},
                   {Form::k30Amp, true, true},
                   {Form::k60Amp, false, true},
                   {Form::k3Phase, false, false}}},
        SRuleCase{"1.3 unchecking the rack PDU after clicking it clears the front-end PDU",
                  {},
                  {Form::kFePdu, Form::kRackPdu},
                  {{Form::kRackPdu, false, true},
                   {Form::kFePdu, false, true},
                   {Form::kC13Pdu, false, true},
                   {Form::kExistingPower, false, true},
                   {Form::k30Amp, true, false}}},
        SRuleCase{"1.4 C19 with 30 A moves the amperage to 60 A",
                  {},
                  {Form::kC19Pdu},
                  {{Form::kC19Pdu, true, true},
                   {Form::k30Amp, false, false},
                   {Form::k60Amp, true, true},
                   {Form::k3Phase, false, true},
                   {Form::kFePdu, false, false},
                   {Form::kC13Pdu, false, false},
                   {Form::kRackPdu, true, true}}},
        SRuleCase{"1.5 C13 clears the rack, front-end and C19 PDUs",
                  {},
                  {Form::kC13Pdu},
                  {{Form::kC13Pdu, true, true},
                   {Form::kRackPdu, false, false},
                   {Form::kFePdu, false, false},
                   {Form::kC19Pdu, false, false},
                   {Form::k30Amp, true, true},
                   {Form::k3Phase, false, true}}},
        SRuleCase{"1.6 a front-end PDU at three-phase falls back to 30 A",
                  {{"ADD_FE_PDU", "ADD_FE_PDU"}, {"ADD_FE_30_60AMP", "ADD_FE_3PHASE"}},
                  {},
                  {{Form::k3Phase, false, false}, {Form::k30Amp, true, true}}},
        SRuleCase{"1.7 low voltage: no enterprise PDU, and the catalog offers no amperage",
                  {},
                  {Form::kLowVoltage},
                  {{Form::kLowVoltage, true, true},
                   {Form::kHighVoltage, false, true},
                   {Form::kC13Pdu, false, false},
                   {Form::kC19Pdu, false, false},
                   {Form::kFePdu, false, false},
                   {Form::kRackPdu, true, true},
                   {Form::k30Amp, true, false},
                   {Form::k60Amp, false, false}}},
        SRuleCase{"1.8 only existing power devices: every addition greyed, OK allowed",
                  {{"ADD_RACK_PDU", "NO_ADD_RACK_PDU"}},
                  {Form::kExistingPower},
                  {{Form::kExistingPower, true, true},
                   {Form::kExistingPowerText, false, false},
                   {Form::kRackPdu, false, false},
                   {Form::kC13Pdu, false, false},
                   {Form::kOk, false, true}}},
        SRuleCase{"1.9 power without a source: OK disabled",
                  {{"ADD_RACK_PDU", "NO_ADD_RACK_PDU"}},
                  {},
                  {{Form::kExistingPower, false, true}, {Form::kOk, false, false}}},
        SRuleCase{"1.10 no kind of connection: OK disabled, the power options greyed",
                  {{"POWER_CONNECTION", "NO_POWER"}, {"CONSOLE_CONNECTION", "NO_CONSOLE"}},
                  {},
                  {{Form::kOk, false, false},
                   {Form::kIncludeCards, true, false},
                   {Form::kRedundant, true, false},
                   {Form::kRackPdu, true, false},
                   {Form::kExistingConsole, false, false},
                   {Form::kKvmSwitch, true, false}}},
        SRuleCase{"1.11 RIO alone allows OK",
                  {{"POWER_CONNECTION", "NO_POWER"}, {"CONSOLE_CONNECTION", "NO_CONSOLE"}, {"RIO_CONNECTION", "DO_RIO"}},
                  {},
                  {{Form::kOk, false, true}}},
        SRuleCase{"1.12 existing console devices only: the switches greyed",
                  {},
                  {Form::kExistingConsole},
                  {{Form::kExistingConsole, true, true},
                   {Form::kExistingConsoleText, false, false},
                   {Form::kKvmSwitch, true, false}}},
        SRuleCase{"1.13 a key that is not \"true\" keeps its control disabled and as stored",
                  {{"POWER_CONNECTION_BUTTON", "false"}, {"ADD_C19_PDU_BUTTON", "no"}},
                  {Form::kPower, Form::kC19Pdu},
                  {{Form::kPower, true, false}, {Form::kC19Pdu, false, false}, {Form::kRackPdu, true, true}}},
        SRuleCase{"1.14 a missing key reads empty and disables",
                  {{"ADD_KVM_SWITCH", ""}},
                  {},
                  {{Form::kKvmSwitch, true, false}, {Form::kQrlSwitch, false, true}}},
        SRuleCase{"1.15 Redundant and the radios of the console switch change nothing else",
                  {},
                  {Form::kRedundant, Form::kQrlSwitch},
                  {{Form::kRedundant, false, true},
                   {Form::kQrlSwitch, true, true},
                   {Form::kKvmSwitch, false, true},
                   {Form::kRackPdu, true, true}}}),
    [](const ::testing::TestParamInfo<SRuleCase>& info) { return "case" + std::to_string(info.index + 1); });

// The catalog comes first because the rack is made from it, and the rack is in the suite before
// Open. The full menu does offer a console switch, so it is the small rack and not the catalog
// that disables the switch radios here.
TEST_F(AutoConnectPreferences, ASmallRackKeepsTheExistingAndSwitchControlsDisabled) {
  LoadCatalog();
  AddSmallRack();
  form_.Open();
  EXPECT_TRUE(form_.HasSmallRack());
  for (int id : {Form::kExistingPower, Form::kExistingPowerText, Form::kExistingConsole, Form::kExistingConsoleText,
                 Form::kQrlSwitch, Form::kKvmSwitch}) {
    EXPECT_FALSE(form_.GetControl(id).enabled) << Form::FindControl(id)->text;
  }
  // SetUp left the rack PDU checked, so this click unchecks it. In case 1.3 the same state enables
  // the existing-power box; with a small rack the box has to stay disabled after the rules have
  // run again.
  form_.Click(Form::kRackPdu);  // the rule would enable "Use only existing power devices" now
  EXPECT_FALSE(form_.GetControl(Form::kExistingPower).enabled);
  EXPECT_TRUE(form_.GetControl(Form::kKvmSwitch).checked);  // the choice stays as stored
}

// --- What the catalog offers -----------------------------------------------------------

struct SOfferCase {
  // One row of the table: a menu that replaces kFullMenu, settings laid over those of SetUp, and
  // the controls to look at. There are no clicks, so a row shows what opening alone makes of the
  // catalog.
  const char* label;
  const char* menu;
  std::map<std::string, std::string> settings;
  std::vector<SExpected> expected;
};
void PrintTo(const SOfferCase& c, std::ostream* os) { *os << c.label; }

class CatalogOffers : public AutoConnectPreferences, public ::testing::WithParamInterface<SOfferCase> {};

// Opening has to bring stored choices in line with what the menu lists. In case 2.3 SetUp stored
// 30 A, but the only listed row is FE60 with AMPS_60, so 60 A comes up checked. In case 2.5 USE_HV
// is stored, yet only POWER_LV holds a row, so low voltage is checked. In case 2.6 the
// high-voltage folder holds only KVM, which lacks kOffer, and counts as offering nothing.
TEST_P(CatalogOffers, ControlsFollowTheMenu) {
  const SOfferCase& c = GetParam();
  // The component table is the same for each case; only the menu decides which of its rows are
  // offered.
  LoadCatalog(c.menu);
  SetChoices(c.settings);
  form_.Open();
  for (const SExpected& e : c.expected) {
    const Form::SControlState state = form_.GetControl(e.id);
    EXPECT_EQ(state.checked, e.checked) << Form::FindControl(e.id)->text << " checked";
    EXPECT_EQ(state.enabled, e.enabled) << Form::FindControl(e.id)->text << " enabled";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CatalogOffers,
    ::testing::Values(
        SOfferCase{"2.1 no console switch folder: only existing console devices",
                   R"(<MENU displayText="Power" description="POWER" iconIdx="1">
                        <MENU displayText="HV" description="POWER_HV" iconIdx="1">
                          <ENTRY_ID file="Components"><KEY v="RACKPDU"/></ENTRY_ID></MENU></MENU>)",
                   {},
                   {{Form::kExistingConsole, true, true},
                    {Form::kExistingConsoleText, false, false},
                    {Form::kQrlSwitch, false, false},
                    {Form::kKvmSwitch, true, false},
                    {Form::kHighVoltage, true, true},
                    {Form::kLowVoltage, false, false}}},
        SOfferCase{"2.2 no power folder: voltages and additions greyed, existing devices offered",
                   R"(<MENU displayText="Console" description="CS" iconIdx="1">
                        <ENTRY_ID file="Components"><KEY v="KVM"/></ENTRY_ID></MENU>)",
                   {},
                   {{Form::kLowVoltage, false, false},
                    {Form::kHighVoltage, true, false},
                    {Form::kRackPdu, false, false},
                    {Form::kFePdu, false, false},
                    {Form::k30Amp, true, false},
                    {Form::kExistingPower, false, true},
                    {Form::kExistingPowerText, false, true}}},
        SOfferCase{"2.3 only a 60 A front-end PDU: no rack PDU, 60 A checked",
                   R"(<MENU displayText="Power" description="POWER" iconIdx="1">
                        <MENU displayText="HV" description="POWER_HV" iconIdx="1">
                          <ENTRY_ID file="Components"><KEY v="FE60"/></ENTRY_ID></MENU></MENU>
                      <MENU displayText="CS" description="CS" iconIdx="1">
                        <ENTRY_ID file="Components"><KEY v="KVM"/></ENTRY_ID></MENU>)",
                   {{"ADD_FE_PDU", "ADD_FE_PDU"}},
                   {{Form::kRackPdu, false, false},
                    {Form::k60Amp, true, true},
                    {Form::k30Amp, false, false},
                    {Form::k3Phase, false, false}}},
        SOfferCase{"2.4 only a three-phase C19 PDU: three-phase checked",
                   R"(<MENU displayText="Power" description="POWER" iconIdx="1">
                        <MENU displayText="HV" description="POWER_HV" iconIdx="1">
                          <ENTRY_ID file="Components"><KEY v="C19P3"/></ENTRY_ID></MENU></MENU>)",
                   {{"ADD_RACK_PDU", "NO_ADD_RACK_PDU"}, {"ADD_C19_PDU", "ADD_C19_PDU"}},
                   {{Form::k3Phase, true, true}, {Form::k30Amp, false, false}, {Form::k60Amp, false, false}}},
        SOfferCase{"2.5 only low voltage offered: low voltage checked, high voltage greyed",
                   R"(<MENU displayText="Power" description="POWER" iconIdx="1">
                        <MENU displayText="LV" description="POWER_LV" iconIdx="1">
                          <ENTRY_ID file="Components"><KEY v="LVPDU"/></ENTRY_ID></MENU></MENU>)",
                   {},
                   {{Form::kLowVoltage, true, true}, {Form::kHighVoltage, false, false}, {Form::kRackPdu, true, true}}},
        SOfferCase{"2.6 rows of another family are no offer",
                   R"(<MENU displayText="Power" description="POWER" iconIdx="1">
                        <MENU displayText="HV" description="POWER_HV" iconIdx="1">
                          <ENTRY_ID file="Components"><KEY v="KVM"/></ENTRY_ID></MENU></MENU>)",
                   {},
                   {{Form::kHighVoltage, true, false}, {Form::kRackPdu, false, false}}}),
    [](const ::testing::TestParamInfo<SOfferCase>& info) { return "case" + std::to_string(info.index + 1); });

TEST_F(AutoConnectPreferences, MenuSearchesAreDepthFirst) {
  LoadCatalog();
  const CMenuEntry* root = db_->GetMenuRoot();
  // The search goes below the top level: POWER_HV is a folder inside POWER.
  const CMenuEntry* hv = Form::FindMenuEntry(root, "POWER_HV");
  ASSERT_NE(hv, nullptr);
  // The entry is found by the menu's description attribute, "POWER_HV", whereas GetDescription
  // answers with its displayText, "High voltage".
  EXPECT_EQ(hv->GetDescription(), "High voltage");
  EXPECT_EQ(Form::FindMenuEntry(root, "NOWHERE"), nullptr);
  // A null root gives null instead of failing, so a form without a catalog can search as well.
  EXPECT_EQ(Form::FindMenuEntry(nullptr, "POWER"), nullptr);
  std::vector<const CTComponent*> rows;
  // Starts at the POWER folder, descends into its subfolders and keeps the rows that belong to
  // kOffer: one from low voltage, four from high voltage and the UPS make six.
  Form::CollectMenuComponents(Form::FindMenuEntry(root, "POWER"), kOffer, rows);
  EXPECT_EQ(rows.size(), 6u);  // all three voltage folders, the switch and the rack left out
}

// --- Opening, OK, Defaults, Cancel ---------------------------------------------------------

TEST_F(AutoConnectPreferences, OkWritesTheFifteenChoicesFromTheControls) {
  LoadCatalog();
  // Remembers the factory value before the form writes, to show at the end that only "V" was
  // changed.
  const std::string factory = ini_.GetSolutionSetting("ADD_C19_PDU", "DEFAULT");
  form_.Open();
  form_.Click(Form::kC19Pdu);  // the amperage moves to 60 A
  form_.Click(Form::kRedundant);
  form_.Click(Form::kQrlSwitch);
  ASSERT_TRUE(form_.Accept());
  // Four values differ from SetUp: C19, the amperage that follows it, the redundancy and the
  // console switch. The other eleven are written back with the values they had, which shows that
  // controls nobody clicked keep their meaning.
  const std::map<std::string, std::string> written = {
      {"POWER_CONNECTION", "DO_POWER"},       {"INCLUDE_CARDS", "DO_CARDS"},
      {"CONSOLE_CONNECTION", "DO_CONSOLE"},   {"RIO_CONNECTION", "NO_RIO"},
      {"USER_EXISTING_POWER", "NO_USE_EXISTING_PD"}, {"ADD_RACK_PDU", "ADD_RACK_PDU"},
      {"ADD_FE_PDU", "NO_ADD_FE_PDU"},        {"ADD_C13_PDU", "NO_ADD_C13_PDU"},
      {"ADD_C19_PDU", "ADD_C19_PDU"},         {"ADD_FE_30_60AMP", "ADD_FE_60"},
      {"ADD_UPS", "NO_ADD_UPS"},              {"VOLTAGE", "USE_HV"},
      {"REDUNDANCY", "NO_REDUNDANT"},         {"USE_EXISTING_CONSOLE", "NO_USE_EXISTING_CS"},
      {"ADD_QRL_KVM_SWITCH", "ADD_QRL_SWITCH"}};
  for (const auto& [key, value] : written) EXPECT_EQ(ini_.GetSolutionSetting(key, "V"), value) << key;
  // Accept updates the store along with the settings, so both have to agree without another Read.
  EXPECT_EQ(store_.GetAddC19Pdu(), "ADD_C19_PDU");
  EXPECT_EQ(store_.GetConsoleSwitch(), "ADD_QRL_SWITCH");
  EXPECT_EQ(ini_.GetSolutionSetting("ADD_C19_PDU", "DEFAULT"), factory);  // factory values stay
}

TEST_F(AutoConnectPreferences, OkKeepsAnAmperageNoRadioShows) {
  LoadCatalog();
  // A value that none of the three amperage radios stands for.
  SetChoices({{"ADD_FE_30_60AMP", "ADD_FE_UNKNOWN"}});
  form_.Open();
  // The precondition of this test: with a radio checked, OK would take the amperage from it and
  // the stored text would not be put to the proof.
  for (int id : {Form::k30Amp, Form::k60Amp, Form::k3Phase}) ASSERT_FALSE(form_.GetControl(id).checked);
  ASSERT_TRUE(form_.Accept());
  // With no radio to take a value from, OK leaves the amperage as it was read instead of writing
  // empty text or a default.
  EXPECT_EQ(store_.GetPduAmperage(), "ADD_FE_UNKNOWN");
}

TEST_F(AutoConnectPreferences, OkIsRefusedWhileDisabled) {
  LoadCatalog();
  // Power stays wanted, but neither a rack PDU nor existing devices supply it, which disables OK
  // as in case 1.9.
  SetChoices({{"ADD_RACK_PDU", "NO_ADD_RACK_PDU"}});
  form_.Open();
  ASSERT_FALSE(form_.IsOkEnabled());
  // Redundant still reacts, which gives the form a change that could be written, but it adds no
  // power source and so does not enable OK.
  form_.Click(Form::kRedundant);
  EXPECT_FALSE(form_.Accept());
  // A refused Accept writes nothing: the stored value is still the one from before the click.
  EXPECT_EQ(ini_.GetSolutionSetting("REDUNDANCY", "V"), "REDUNDANT");
}

TEST_F(AutoConnectPreferences, DefaultsThenCancelChangesNothing) {
  LoadCatalog();
  // Saved once before the comparison text is taken, so that both texts come from the same writer
  // and include the settings made in SetUp. Otherwise layout or those settings alone could make
  // them differ.
  ASSERT_TRUE(ini_.Save());
  const std::string before = testsupport::ReadFile(settingsPath_);
  form_.Open();
  // A copy, because Defaults changes the shared store at once and Cancel has to bring back exactly
  // this state.
  const Prefs opened = store_;
  // Changed while the form is open: if Defaults read the enabling keys again, the power control
  // would turn disabled below.
  ini_.SetSolutionSetting("POWER_CONNECTION_BUTTON", "false");
  form_.Defaults();
  // The controls show the factory choices; the enabling keys are not read again.
  Prefs defaults;
  // A separate store read from the factory attribute gives the expected values, so the test holds
  // whatever defaults the shipped settings contain.
  defaults.Read(ini_, "DEFAULT");
  EXPECT_EQ(store_, defaults);
  // A check box is checked when its choice holds the first of its two values; for the redundancy
  // that is "REDUNDANT" rather than "NO_REDUNDANT".
  EXPECT_EQ(form_.GetControl(Form::kRedundant).checked, defaults.IsFirstValue(Prefs::kRedundancy));
  EXPECT_TRUE(form_.GetControl(Form::kPower).enabled);
  // Put back by hand because the test changed this key itself; Cancel does not restore it, and the
  // file comparison below would see the difference.
  ini_.SetSolutionSetting("POWER_CONNECTION_BUTTON", "true");
  form_.Cancel();
  EXPECT_EQ(store_, opened);
  // Saving after Cancel would bring to light any factory choice that Defaults had already written
  // into the settings.
  ASSERT_TRUE(ini_.Save());
  EXPECT_EQ(testsupport::ReadFile(settingsPath_), before);
}

TEST_F(AutoConnectPreferences, EachOpeningRereadsTheSettings) {
  LoadCatalog();
  form_.Open();
  // Makes sure that the first opening showed the opposite state, so the change below can only come
  // from the second one.
  ASSERT_TRUE(form_.GetControl(Form::kRackPdu).checked);
  ini_.SetSolutionSetting("ADD_RACK_PDU", "NO_ADD_RACK_PDU");
  ini_.SetSolutionSetting("POWER_CONNECTION_BUTTON", "false");
  // The same form is opened again without OK or Cancel in between. Unlike Defaults, Open takes
  // both the choices and the enabling keys afresh, so nothing is carried over from the first
  // opening.
  form_.Open();
  EXPECT_FALSE(form_.GetControl(Form::kRackPdu).checked);
  EXPECT_FALSE(form_.GetControl(Form::kPower).enabled);
  EXPECT_EQ(store_.GetAddRackPdu(), "NO_ADD_RACK_PDU");
}

TEST_F(AutoConnectPreferences, WithoutSettingsOrDocumentEverythingIsOff) {
  // Shares store_ with form_, but has neither settings nor a document to read from; each lookup
  // has to get by with null.
  Form bare(store_, nullptr, nullptr);
  bare.Open();
  EXPECT_TRUE(bare.GetControl(Form::kAllComponents).checked);  // checked, but its key is missing
  EXPECT_FALSE(bare.GetControl(Form::kPower).enabled);
  EXPECT_FALSE(bare.IsOkEnabled());
  // An unknown id gets a disabled state back rather than an error, so callers need not check ids
  // first.
  EXPECT_FALSE(bare.GetControl(9999).enabled);
  bare.Click(9999);  // unknown: nothing
  // Opening without settings leaves the choices empty; no factory value is made up for them.
  EXPECT_TRUE(store_.GetFacts().empty());
}

}  // namespace
