// The conditions on connections and cables, on a rack of the shipped sample
// catalog whose servers are cabled to a PDU from the catalog's own routes:
// the candidate records and the live connections seen as the connection key
// (with the one retry with exchanged ends, and "UNSWITCH"), the tests of the
// key's ends, connector rows and cables ("CABLE", "PN_" numbers), "DeleteMatch"
// on the records, and the placed cables counted per group of components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configuration_fixture.h"
#include "model/connection_info.h"
#include "model/plug_element_registry.h"
#include "placement_fixture.h"
#include "sample_routes.h"

namespace {

class ConnectionConditions : public modeltest::CConfigurationFixture {
 protected:
  void SetUp() override {
    CConfigurationFixture::SetUp();
    run_ = std::make_unique<placementtest::CRuleRun>(configuration_.get(), log_.get());
    rack_ = AppendRack("R42");
    pdu_ = Mount(*rack_, "PDU1U");
    for (int i = 0; i < 2; ++i) servers_.push_back(Mount(*rack_, "S1U"));
    ASSERT_NE(pdu_, nullptr);
    ASSERT_NE(servers_.back(), nullptr);
  }
  void TearDown() override {
    run_.reset();
    records_.clear();
    CConfigurationFixture::TearDown();
  }

  /// The record of the catalog's power cord from the server's supply to the
  /// PDU's outlet, or the other way round with `pduFirst`.
  CConnectionInfo* Record(IComponent* server, int supply, int outlet, bool pduFirst = false) {
    const std::string psu = "CN_S1U_PSU" + std::to_string(supply);
    const std::string out = "CN_PDU1U_C13_0" + std::to_string(outlet);
    records_.push_back(pduFirst ? modeltest::SampleRoute(*db_, *pdu_, out, *server, psu, "CBL_PWR_C13_2M")
                                : modeltest::SampleRoute(*db_, *server, psu, *pdu_, out, "CBL_PWR_C13_2M"));
    return records_.back().get();
  }
  /// Lists the record as a candidate of the run.
  void Offer(CConnectionInfo* record) { run_->In().AddConnectionRecord(record); }
  /// Makes the connection of the record.
  void Connect(CConnectionInfo* record) { ASSERT_EQ(configuration_->AddConnection(*record, true), 0); }
  int Run(const std::string& text) { return run_->Run(text); }

  IComponent* rack_ = nullptr;
  IComponent* pdu_ = nullptr;
  std::vector<IComponent*> servers_;
  std::vector<std::unique_ptr<CConnectionInfo>> records_;
  std::unique_ptr<placementtest::CRuleRun> run_;
};

// The programs of the tables answer 7 when the condition holds, 8 otherwise.
std::string Holds(const std::string& condition) { return "if (" + condition + ") { return EXIT; } return HALT;"; }

TEST_F(ConnectionConditions, FindMatchSeesEachRecordAsTheKey) {
  struct SCase {
    const char* label;
    bool pduFirst;
    const char* condition;
    bool holds;
  };
  const SCase cases[] = {
      {"1.1 ends as made", false, "FindMatch(COMP1(SERVER), COMP2(POWER_DEVICE))", true},
      {"1.2 ends the other way: one retry exchanges them", true, "FindMatch(COMP1(SERVER), COMP2(POWER_DEVICE))", true},
      {"1.3 UNSWITCH keeps them", true, "FindMatch(UNSWITCH, COMP1(SERVER), COMP2(POWER_DEVICE))", false},
      {"1.4 UNSWITCH with the ends as made", false, "FindMatch(UNSWITCH, COMP1(SERVER))", true},
      {"1.5 the device connectors' rows", false, "FindMatch(COMP1_CONN(POWER_IN && C14), COMP2_CONN(POWER_OUT))", true},
      {"1.6 a type the row lacks", false, "FindMatch(UNSWITCH, COMP1_CONN(POWER_OUT))", false},
      {"1.7 negated", false, "FindMatch(UNSWITCH, COMP1_CONN(!POWER_OUT || NETWORK))", true},
      {"1.8 the cable's own connectors", false, "FindMatch(UNSWITCH, CABLE_CONN1(C13), CABLE_CONN2(C14))", true},
      {"1.9 every cable", false, "FindMatch(FIND_CABLE(CABLE == 1))", true},
      {"1.10 a cable by its number", false, "FindMatch(FIND_CABLE(PN_PC1302))", true},
      {"1.11 a cable of another number", false, "FindMatch(FIND_CABLE(PN_PC1304))", false},
      {"1.12 none of another number", false, "FindMatch(FIND_CABLE(!PN_PC1304 == 1 && CABLE))", true},
      {"1.13 counted cables", false, "FindMatch(NUM_CABLES(PN_PC1302 == 1))", true},
      {"1.14 a host inside a rack", false, "FindMatch(COMP1(CHECK_INSIDE, SERVER), COMP2(!RACK))", true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    run_->In().ClearConnectionRecords();
    Offer(Record(servers_[0], 1, 1, c.pduFirst));
    EXPECT_EQ(Run(Holds(c.condition)), c.holds ? 7 : 8);
    EXPECT_EQ(run_->CompileErrors(), 0u);
  }
}

TEST_F(ConnectionConditions, ACableNumberLosesExactlyItsPrefix) {
  EXPECT_EQ(rules::PartNumberOf("PN_PC1302"), "PC1302");
  EXPECT_EQ(rules::PartNumberOf("PN_NP_7"), "NP_7");  // not every leading P, N or "_"
  EXPECT_EQ(rules::PartNumberOf("PC1302"), "PC1302");
}

TEST_F(ConnectionConditions, AKeyWithoutARowFailsEvenNegated) {
  EXPECT_EQ(Run(Holds("FindMatch(COMP1_CONN(!POWER_OUT))")), 8);  // no record: a cleared key
  EXPECT_EQ(Run(Holds("FindMatch(COMP1(!RACK))")), 7);             // a missing host is no rack
  EXPECT_EQ(run_->CompileErrors(), 0u);
}

TEST_F(ConnectionConditions, DeleteMatchUnlistsTheMatchingRecords) {
  CConnectionInfo* straight = Record(servers_[0], 1, 1);
  CConnectionInfo* reversed = Record(servers_[1], 1, 2, true);
  Offer(straight);
  Offer(reversed);
  EXPECT_EQ(Run("DeleteMatch(UNSWITCH, COMP1(SERVER)); return EXIT;"), 7);
  EXPECT_EQ(run_->Memory().GetConnectionRecords(), std::vector<CConnectionInfo*>{reversed});
  EXPECT_EQ(Run("DeleteMatch(COMP1(SERVER)); return EXIT;"), 7);
  EXPECT_TRUE(run_->Memory().GetConnectionRecords().empty());
  // On an empty list the conditions are read once and nothing happens.
  EXPECT_EQ(Run("DeleteMatch(COMP1(SERVER), FIND_CABLE(CABLE)); return EXIT;"), 7);
  EXPECT_EQ(run_->CompileErrors(), 0u);
}

TEST_F(ConnectionConditions, FindConnectionCountsTheConnectionsOfThePair) {
  Connect(Record(servers_[0], 1, 1));
  Connect(Record(servers_[0], 2, 2, true));  // made from the PDU's end
  Connect(Record(servers_[1], 1, 3));        // another server's
  CRuleMemory& memory = run_->Memory();
  memory.SetFirstComponent(servers_[0]);
  memory.SetSecondComponent(pdu_);
  struct SCase {
    const char* condition;
    bool holds;
  };
  const SCase cases[] = {
      {"FindConnection(COMP1(SERVER) == 2)", true},  // the reversed one counts once, after its retry
      {"FindConnection(COMP1_CONN(POWER_IN), COMP2(POWER_DEVICE) == 2)", true},
      {"FindConnection(COMP1(RACK))", false},
      {"FindConnection(FIND_CABLE(PN_PC1302) >= 3)", false},
      {"FindConnection(ALL_CONNECTIONS, COMP1(SERVER))", false},  // no SMP connection
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(Run(Holds(c.condition)), c.holds ? 7 : 8);
  }
  EXPECT_EQ(run_->CompileErrors(), 0u);
}

TEST_F(ConnectionConditions, CablesPerGroupNeedEnoughPlacedCables) {
  // Five servers in groups of two make three groups: two cables each need six.
  for (int i = 0; i < 3; ++i) servers_.push_back(Mount(*rack_, "S1U"));
  const std::string condition = "FindCablesPerGroupUsed(SEARCHCOMP(SERVER, 2), SEARCHCABLE(PN_PC1302, 2))";
  EXPECT_EQ(Run(Holds(condition)), 8);  // no cable placed at all
  for (int i = 0; i < 5; ++i) Connect(Record(servers_[i], 1, i + 1));
  ASSERT_EQ(PlugElementRegistry::Size(), 5u);
  EXPECT_EQ(Run(Holds(condition)), 8);
  Connect(Record(servers_[0], 2, 6));
  EXPECT_EQ(Run(Holds(condition)), 7);
  EXPECT_EQ(Run(Holds("FindCablesPerGroupUsed(SEARCHCOMP(SERVER, 2), SEARCHCABLE(PN_PC1304, 2))")), 8);
  EXPECT_EQ(Run(Holds("FindCablesPerGroupUsed(SEARCHCOMP(SERVER, 0), SEARCHCABLE(CABLE, 0))")), 8);
  EXPECT_EQ(Run(Holds("FindCablesPerGroupUsed(SEARCHCOMP(STORAGE, 2), SEARCHCABLE(CABLE, 2))")), 7);
  EXPECT_EQ(run_->CompileErrors(), 0u);
}

}  // namespace
