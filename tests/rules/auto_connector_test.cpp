// The auto-connector on the shipped sample catalog and the sample solution's
// programs (rewritten where a test needs another): the connection type of two
// connector types, the pair test (the cables that come with a device first,
// two parts of one device only when forced, what "Connect.txt" keeps, the
// voltage and the capacity of the supplier, cables too short for the
// distance), the explorer's proposals by kind, Auto Connect with and without
// its dialog (the facts it hands over, what the memory holds, validation and
// the modified document after EXIT), and the rack cabling per rack.
#include "rules/auto_connector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cabling_fixture.h"
#include "catalog/tplug_element.h"
#include "model/connection_info.h"
#include "model/connection.h"
#include "model/device_connector.h"
#include "model/object_ref.h"
#include "model/plug_element.h"
#include "model/plug_element_registry.h"

namespace {

using cablingtest::CCablingFixture;

TEST(ConnectionType, TheFirstWordBothTypesContainDecides) {
  struct SCase {
    const char* type1;
    const char* type2;
    const char* expected;
  };
  const SCase cases[] = {
      {"FC_STORAGE", "FC_STORAGE", "SCSI_CONNECTION"},  // storage before fibre channel
      {"POWER_OUT", "POWER_IN", "POWER_CONNECTION"},
      {"POWER_OUT", "CONSOLE", "UNDEFINED_CONNECTION"},
      {"CONSOLE", "VGA_CONSOLE", "CONSOLE_CONNECTION"},
      {"NETWORK", "NETWORK", "NETWORK_CONNECTION"},
      {"FC", "FC", "FC_CONNECTION"},
      {"RIO", "RIO", "RIO_CONNECTION"},
      {"SMP", "SMP", "SMP_CONNECTION"},
      {"power", "POWER", "UNDEFINED_CONNECTION"},  // case counts
      {"", "", "UNDEFINED_CONNECTION"},
  };
  for (const SCase& c : cases) EXPECT_EQ(CAutoConnector::ConnectionTypeOf(c.type1, c.type2), c.expected) << c.type1;
}

TEST(LightAutoConnector, OffersOnlyTheChainExpansion) {
  CAutoConnector light;
  EXPECT_EQ(light.GetProgram(CAutoConnector::Program::kConnect), nullptr);
  std::vector<std::unique_ptr<CConnectionInfo>> out;
  EXPECT_EQ(light.ConnectComponents({}, nullptr, "POWER", nullptr, "POWER", out, false), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(light.RunAutoConnect(true, false), 0);
  EXPECT_EQ(light.RackConnect({}, false), 0);
  EXPECT_NE(light.GetPreferencesDlg(), nullptr);
}

class AutoConnector : public CCablingFixture {
 protected:
  void SetUp() override {
    CCablingFixture::SetUp();
    rack_ = AppendRack();
    pdu_ = Mount(*rack_, "PDU1U");
    server_ = Mount(*rack_, "S1U");
    ASSERT_NE(server_, nullptr);
  }

  IComponent* rack_ = nullptr;
  IComponent* pdu_ = nullptr;
  IComponent* server_ = nullptr;
};

TEST_F(AutoConnector, ThePairTestOffersTheIncludedCordsFirst) {
  const auto records = Candidates(server_, "POWER_IN", pdu_, "POWER_OUT");
  ASSERT_FALSE(records.empty());
  // The cord shipped with the server, lent by it, comes before the catalog's.
  EXPECT_EQ(records.front()->GetId(), server_->GetRuntimeId());
  EXPECT_EQ(records.front()->GetCableRow()->GetGid(), "INC_PWR_C13_2M");
  EXPECT_EQ(records.back()->GetId(), -1);
  // Both supplies can start a connection, to every free C13 outlet.
  EXPECT_EQ(configuration_->ConnectComponents({}, server_, "POWER_IN", pdu_, "POWER_OUT", false), 0);
  ASSERT_EQ(configuration_->GetConnections().size(), 1u);
  EXPECT_EQ(configuration_->GetConnections().front()->GetCable()->GetCatalogRow()->GetGid(), "INC_PWR_C13_2M");
}

TEST_F(AutoConnector, TwoPartsOfOneDeviceOnlyWhenForced) {
  // A network card sits on its server: both are one device.
  IComponent* host = Mount(*rack_, "S2U");
  IComponent* card = Mount(*host, "NIC2");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(Candidates(host, "NETWORK", card, "NETWORK").empty());
  EXPECT_FALSE(Candidates(host, "NETWORK", card, "NETWORK", true).empty());
  // A component offers each connector once: never to itself, forced or not.
  EXPECT_TRUE(Candidates(server_, "NETWORK", server_, "NETWORK", true).empty());
  // Nothing joins two unrelated connector kinds.
  EXPECT_TRUE(Candidates(server_, "NETWORK", pdu_, "POWER_OUT").empty());
}

TEST_F(AutoConnector, TheConnectProgramJudgesTheCandidates) {
  struct SCase {
    const char* label;
    const char* program;
    bool none;
    bool included;  // some record keeps the included cord
    bool catalog;   // some record keeps a catalog cord
  };
  const SCase cases[] = {
      {"3.1 HALT: no record", "return HALT;", true, false, false},
      {"3.2 another code: no record", "return 12;", true, false, false},
      {"3.3 EXIT keeps them", "return EXIT;", false, true, true},
      {"3.4 the included cord taken out", "DeleteMatch(FIND_CABLE(PN_PC1302I)); return EXIT;", false, false, true},
      {"3.5 the pair is the hosts", "if (FindConDevice(SERVER == 1 && POWER_DEVICE == 1)) { return EXIT; } return HALT;",
       false, true, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    WriteRule("Connect.txt", c.program);
    const auto records = Candidates(server_, "POWER_IN", pdu_, "POWER_OUT");
    EXPECT_EQ(records.empty(), c.none);
    const auto uses = [&](bool lent) {
      return std::any_of(records.begin(), records.end(), [&](const auto& r) { return (r->GetId() != -1) == lent; });
    };
    EXPECT_EQ(uses(true), c.included);
    EXPECT_EQ(uses(false), c.catalog);
  }
  // The current rack is the first component's.
  EXPECT_EQ(configuration_->GetCurrentRack(), rack_);
}

TEST_F(AutoConnector, ASupplierOfAnotherVoltageIsRefused) {
  IComponent* lowVoltage = Mount(*rack_, "PDU1UL");
  IComponent* highVoltage = Mount(*rack_, "PDU1U");
  EXPECT_FALSE(Candidates(server_, "POWER_IN", lowVoltage, "POWER_OUT").empty());  // nothing feeds it yet
  ASSERT_EQ(configuration_->ConnectComponents({}, server_, "POWER_IN", pdu_, "POWER_OUT", false), 0);
  EXPECT_TRUE(Candidates(server_, "POWER_IN", lowVoltage, "POWER_OUT").empty());
  EXPECT_FALSE(Candidates(server_, "POWER_IN", highVoltage, "POWER_OUT").empty());
  // The same, asked the other way round.
  EXPECT_TRUE(Candidates(lowVoltage, "POWER_OUT", server_, "POWER_IN").empty());
}

TEST_F(AutoConnector, AFullSupplierIsRefusedWhileOutletsRemain) {
  // 24 A at 120 V: three storage units draw 21 A, a fourth one's first
  // supply would need 3.5 A more.
  IComponent* supplier = Mount(*rack_, "PDU1UL");
  std::vector<IComponent*> storage;
  for (int i = 0; i < 5; ++i) storage.push_back(Mount(*rack_, "ST2U"));
  int made = 0;
  for (IComponent* unit : storage)
    for (int input = 0; input < 2; ++input)
      if (configuration_->ConnectComponents({}, unit, "POWER_IN", supplier, "POWER_OUT", false) == 0) ++made;
  EXPECT_EQ(made, 6);
  EXPECT_LE(configuration_->GetCurrentLoad(supplier, 100), supplier->GetCurrentCapacity());
  EXPECT_EQ(supplier->CountFreeConnectors("POWER_OUT", false), 12 - 6);
  EXPECT_TRUE(Candidates(storage.back(), "POWER_IN", supplier, "POWER_OUT").empty());
}

TEST_F(AutoConnector, CablesTooShortForTheDistanceAreDropped) {
  // The second rack is far away: the 2 m and 4 m cords cannot reach it.
  IComponent* far = AppendRack();
  IComponent* farPdu = Mount(*far, "PDU1U");
  configuration_->GetDocument()->GetRackPreferences()->SetDistanceRacks(6000.0f);
  EXPECT_FALSE(Candidates(server_, "POWER_IN", pdu_, "POWER_OUT").empty());
  EXPECT_TRUE(Candidates(server_, "POWER_IN", farPdu, "POWER_OUT").empty());
}

TEST_F(AutoConnector, TheExplorerProposesByKind) {
  IComponent* sw = Mount(*rack_, "SW48");
  std::vector<std::unique_ptr<CConnectionInfo>> out;
  Connector().ConnectByViewKind(150, server_, out);
  ASSERT_FALSE(out.empty());
  for (const auto& r : out) EXPECT_EQ(r->GetConnectionType(), "POWER_CONNECTION");
  const std::size_t power = out.size();
  Connector().ConnectByViewKind(155, server_, out);  // they accumulate
  ASSERT_GT(out.size(), power);
  EXPECT_EQ(out.back()->GetConnectionType(), "NETWORK_CONNECTION");
  EXPECT_EQ(out.back()->GetEndComponent(2), sw);
  const std::size_t all = out.size();
  Connector().ConnectByViewKind(149, server_, out);
  EXPECT_EQ(out.size(), all);
  // Outside a rack there is no power to propose.
  IComponent* loose = Make("S1U").release();
  ASSERT_EQ(configuration_->GetFloorArea().AddChild(loose), 7);
  Connector().ConnectByViewKind(150, loose, out);
  EXPECT_EQ(out.size(), all);
}

// --- Auto Connect ----------------------------------------------------------------

TEST_F(AutoConnector, TheChoicesAreReadWhenTheConfigurationIsMade) {
  EXPECT_EQ(Connector().GetPreferencesDlg()->GetPowerConnection(), "DO_POWER");
  EXPECT_EQ(Connector().GetPreferencesDlg()->GetRedundancy(), "REDUNDANT");
}

TEST_F(AutoConnector, AutoConnectHandsOverTheFactsAndTheObjectsBelowTheRacks) {
  WriteRule("AutoConnect.txt",
            "if (Find(RACK)) { return 31; }\n"
            "if (Mode(AUTO_CONNECT) && Mode(ADDING) && Mode(DO_POWER) && Mode(ADD_KVM_SWITCH) && Find(SERVER == 1)) {\n"
            "  return EXIT;\n"
            "}\n"
            "return 32;");
  EXPECT_EQ(configuration_->AutoConnect(true, true), 7);
  EXPECT_EQ(dialogs_.cablingRuns, 1);
  EXPECT_EQ(engines_.log, (modeltest::CCallLog{"ShowValidationReport"}));
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_FALSE(configuration_->IsAutoConnecting());
  EXPECT_EQ(app_.hooks, 1);
}

TEST_F(AutoConnector, AChoiceMadeInTheDialogIsAFactOfTheRun) {
  WriteRule("AutoConnect.txt", "if (Mode(NO_REDUNDANT)) { return HALT; } return 40;");
  dialogs_.cabling = [](CAutoConnectPreferencesForm& form) { form.Click(CAutoConnectPreferencesForm::kRedundant); };
  EXPECT_EQ(configuration_->AutoConnect(true, false), 8);  // HALT validates as EXIT does
  EXPECT_EQ(engines_.log, (modeltest::CCallLog{"ShowValidationReport"}));
  EXPECT_TRUE(doc_.IsModified());
  EXPECT_EQ(app_.GetIni().GetSolutionSetting("REDUNDANCY", "V"), "NO_REDUNDANT");
}

TEST_F(AutoConnector, CancelledAutoConnectRunsNothing) {
  WriteRule("AutoConnect.txt", "return EXIT;");
  dialogs_.acceptCabling = false;
  dialogs_.cabling = [](CAutoConnectPreferencesForm& form) { form.Click(CAutoConnectPreferencesForm::kPower); };
  const CAutoConnectPreferences before = *Connector().GetPreferencesDlg();
  EXPECT_EQ(configuration_->AutoConnect(true, false), 0);
  EXPECT_EQ(dialogs_.cablingRuns, 1);
  EXPECT_TRUE(engines_.log.empty());
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(app_.hooks, 0);
  EXPECT_EQ(*Connector().GetPreferencesDlg(), before);
}

TEST_F(AutoConnector, RedoNeverShowsTheDialog) {
  WriteRule("AutoConnect.txt", "if (Mode(REDO_AUTO_CONNECT) && Mode(DO_POWER)) { return 22; } return 23;");
  EXPECT_EQ(configuration_->AutoConnect(false, false), 22);
  EXPECT_EQ(dialogs_.cablingRuns, 0);
  EXPECT_TRUE(engines_.log.empty());  // 22 is no EXIT: nothing validated
  EXPECT_FALSE(doc_.IsModified());
  EXPECT_EQ(app_.hooks, 1);
}

// A program that frees components of the configuration and leaves them
// without a place (here "Extract") must not make them vanish: they stand on
// the floor. What it added itself and could not place goes.
TEST_F(AutoConnector, WhatACablingProgramFreesAndLeavesStaysInTheConfiguration) {
  for (const char* file : {"AutoConnect.txt", "RackConnect.txt"}) {
    SCOPED_TRACE(file);
    WriteRule(file, "Extract(EIASPACE);\nAddToMemory(GID_PDU1U);\nreturn EXIT;");
    const CObjectRef server(server_);
    const CObjectRef pdu(pdu_);
    if (std::string(file) == "AutoConnect.txt")
      configuration_->AutoConnect(false, false);
    else
      configuration_->RunRackConnect({}, false);
    configuration_->DeleteDiscardedComponents();
    ASSERT_NE(server.GetComponent(), nullptr);
    ASSERT_NE(pdu.GetComponent(), nullptr);
    EXPECT_EQ(server_->GetParent(), &configuration_->GetFloorArea());
    EXPECT_EQ(pdu_->GetParent(), &configuration_->GetFloorArea());
    EXPECT_EQ(configuration_->GetFloorArea().GetObjectList().size(), 2u);  // the added PDU went
    // Back into the rack for the next round.
    for (IComponent* c : {server_, pdu_}) {
      c->Detach();
      ASSERT_NE(modeltest::MountInCompartment(*rack_, std::unique_ptr<IComponent>(c)), nullptr);
    }
  }
}

TEST_F(AutoConnector, RackCablingRunsOncePerRackOnAClearedMemory) {
  IComponent* second = AppendRack();
  Mount(*second, "S1U");
  Mount(*second, "S1U");
  // 21 for a rack with one server, 22 for two: a memory that kept the first
  // rack's objects would see three.
  WriteRule("RackConnect.txt",
            "if (Mode(POWER_ONLY) && Find(SERVER == 1)) { return 21; }\n"
            "if (Mode(POWER_ONLY) && Find(SERVER == 2)) { return 22; }\n"
            "return 24;");
  EXPECT_EQ(configuration_->RunRackConnect({"POWER_ONLY"}, false), 22);
  configuration_->SetCurrentRack(rack_);
  EXPECT_EQ(configuration_->RunRackConnect({"POWER_ONLY"}, true), 21);
  configuration_->SetCurrentRack(nullptr);
  EXPECT_EQ(configuration_->RunRackConnect({"POWER_ONLY"}, true), 0);  // no current rack: nothing runs
}

}  // namespace
