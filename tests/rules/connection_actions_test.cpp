// The connection actions on a rack of the shipped sample catalog with the real
// pair test: "Connect" in the order of its set clauses, as often as the pair
// test allows or up to "CONNECT" (n), never a component with itself (only
// "ConnectItSelf" pairs two parts of one device), the retry on the cards with
// "INCLUDE_CARDS"; "ConnectRedundant" starting on the right and then the other
// side; "ConnectRack" with its facts merged; "DeleteConnection" with and
// without "CHECK_INSIDE".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cabling_fixture.h"
#include "model/configuration_helper.h"
#include "model/connection.h"
#include "placement_fixture.h"

namespace {

class ConnectionActions : public cablingtest::CCablingFixture {
 protected:
  void SetUp() override {
    CCablingFixture::SetUp();
    rack_ = AppendRack();
    run_ = std::make_unique<placementtest::CRuleRun>(configuration_.get(), &app_.GetLog());
  }
  void TearDown() override {
    run_.reset();
    CCablingFixture::TearDown();
  }
  /// Runs `actions` and "return EXIT;" with the rack's contents and `facts` in
  /// the memory.
  void Run(const std::string& actions, const std::vector<std::string>& facts = {}) {
    run_->In().ClearMemory();
    run_->AddWithDescendants(*rack_);
    run_->In().AddFacts(facts);
    EXPECT_EQ(run_->Run(actions + " return EXIT;"), 7);
    EXPECT_EQ(run_->CompileErrors(), 0u);
  }
  /// The connections with an end at the component or inside it.
  int ConnectionsOf(const IComponent* component) const {
    const auto inside = [component](const CVisualObject* at) {
      for (; at != nullptr; at = at->GetParent())
        if (at == component) return true;
      return false;
    };
    int n = 0;
    for (const auto& c : configuration_->GetConnections())
      if (inside(c->GetComponent(1)) || inside(c->GetComponent(2))) ++n;
    return n;
  }
  /// The component at the other end of the component's connections.
  std::vector<IComponent*> PartnersOf(const IComponent* component) const {
    std::vector<IComponent*> partners;
    for (const auto& c : configuration_->GetConnections()) {
      if (c->GetComponent(1) == component) partners.push_back(c->GetComponent(2));
      if (c->GetComponent(2) == component) partners.push_back(c->GetComponent(1));
    }
    return partners;
  }

  IComponent* rack_ = nullptr;
  std::unique_ptr<placementtest::CRuleRun> run_;
};

TEST_F(ConnectionActions, ConnectGoesFromTheTopDownToTheNearestSupplierFirst) {
  IComponent* low = Mount(*rack_, "S1U");
  IComponent* lowPdu = Mount(*rack_, "PDU1U");
  for (int i = 0; i < 10; ++i) Mount(*rack_, "SHELF1U");  // room between the two halves
  IComponent* highPdu = Mount(*rack_, "PDU1U");
  IComponent* high = Mount(*rack_, "S1U");
  ASSERT_NE(high, nullptr);
  Run("Connect(HIGHEST_TO_LOWEST(SERVER, CONNECTOR(POWER_IN)), CLOSEST(POWER_DEVICE, CONNECTOR(POWER_OUT)));");
  EXPECT_EQ(PartnersOf(high), (std::vector<IComponent*>{highPdu, highPdu}));  // both supplies, nearest first
  EXPECT_EQ(PartnersOf(low), (std::vector<IComponent*>{lowPdu, lowPdu}));
  // The top server was connected first.
  EXPECT_EQ(configuration_->GetConnections().front()->GetComponent(1), high);
}

TEST_F(ConnectionActions, ConnectCountsTheConnectionsOfEachComponentOfTheFirstSet) {
  struct SCase {
    const char* limit;
    int each;
  };
  const SCase cases[] = {{", CONNECT(1)", 1}, {", CONNECT()", 2}, {"", 2}, {", CONNECT(0)", 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.limit);
    IComponent* a = Mount(*rack_, "S1U");
    IComponent* b = Mount(*rack_, "S1U");
    Mount(*rack_, "PDU1U");
    Run(std::string("Connect(LOWEST_TO_HIGHEST(SERVER, CONNECTOR(POWER_IN)), CLOSEST(POWER_DEVICE, "
                    "CONNECTOR(POWER_OUT))") +
        c.limit + ");");
    EXPECT_EQ(ConnectionsOf(a), c.each);
    EXPECT_EQ(ConnectionsOf(b), c.each);
    configuration_->DestroyComponent(rack_, true);
    rack_ = AppendRack();
  }
}

TEST_F(ConnectionActions, OnlyTheHighestWhenTheOrderPicksOne) {
  IComponent* low = Mount(*rack_, "S1U");
  IComponent* high = Mount(*rack_, "S1U");
  Mount(*rack_, "PDU1U");
  Run("Connect(HIGHEST(SERVER, CONNECTOR(POWER_IN)), CLOSEST(POWER_DEVICE, CONNECTOR(POWER_OUT)));");
  EXPECT_EQ(ConnectionsOf(high), 2);
  EXPECT_EQ(ConnectionsOf(low), 0);
}

TEST_F(ConnectionActions, OnlyConnectItSelfCablesTwoPartsOfOneDevice) {
  IComponent* server = Mount(*rack_, "S2U");
  IComponent* card = Mount(*server, "NIC2");
  ASSERT_NE(card, nullptr);
  const std::string sets =
      "(LEFT_TO_RIGHT(MOTHER_BOARD, CONNECTOR(NETWORK)), LEFT_TO_RIGHT(BOARD_ITEM, CONNECTOR(NETWORK)), CONNECT(1));";
  Run("Connect" + sets);
  EXPECT_TRUE(configuration_->GetConnections().empty());
  Run("ConnectItSelf" + sets);
  ASSERT_EQ(configuration_->GetConnections().size(), 1u);
  EXPECT_EQ(PartnersOf(server), std::vector<IComponent*>{card});
}

TEST_F(ConnectionActions, AnEmptyFirstSetPassesOverTheRest) {
  Mount(*rack_, "S1U");
  Mount(*rack_, "PDU1U");
  Run("Connect(LOWEST(STORAGE, CONNECTOR(POWER_IN)), CLOSEST(POWER_DEVICE, CONNECTOR(POWER_OUT)), CONNECT(1));");
  Run("ConnectItSelf(LOWEST(STORAGE, CONNECTOR(POWER_IN)), CLOSEST(POWER_DEVICE, CONNECTOR(POWER_OUT)));");
  EXPECT_TRUE(configuration_->GetConnections().empty());
}

TEST_F(ConnectionActions, IncludeCardsRetriesOnTheCardsOfTheServer) {
  IComponent* sw = Mount(*rack_, "SW48");
  IComponent* server = Mount(*rack_, "S2U");
  IComponent* card = Mount(*server, "NIC2");
  ASSERT_NE(card, nullptr);
  Run("Connect(LEFT_TO_RIGHT(SWITCH, CONNECTOR(NETWORK)), LOWEST_TO_HIGHEST(MOTHER_BOARD, CONNECTOR(NETWORK)), "
      "CONNECT(3));");
  EXPECT_EQ(PartnersOf(sw).size(), 2u);  // the server's own two ports, then no more
  EXPECT_EQ(ConnectionsOf(card), 0);
  Run("Connect(LEFT_TO_RIGHT(SWITCH, CONNECTOR(NETWORK)), LOWEST_TO_HIGHEST(MOTHER_BOARD, CONNECTOR(NETWORK, "
      "INCLUDE_CARDS)), CONNECT(1));");
  EXPECT_EQ(PartnersOf(sw).size(), 3u);
  EXPECT_EQ(PartnersOf(card), std::vector<IComponent*>{sw});
}

TEST_F(ConnectionActions, ConnectRedundantStartsOnTheRightThenTheOtherSide) {
  // Two vertical PDUs in the side pockets, the server between them.
  IComponent* server = Mount(*rack_, "S1U");
  IComponent* one = Mount(*rack_, "PDUV");
  IComponent* other = Mount(*rack_, "PDUV");
  ASSERT_NE(other, nullptr);
  ASSERT_NE(CConfigurationHelper::GetCenterX(one), CConfigurationHelper::GetCenterX(other));
  std::vector<IComponent*> right = {one, other};
  CConfigurationHelper::OrderRelativeTo("CLOSEST_RIGHT", right, server);
  ASSERT_EQ(right.size(), 1u);
  IComponent* left = right.front() == one ? other : one;
  Run("ConnectRedundant(LOWEST_TO_HIGHEST(SERVER, CONNECTOR(POWER_IN)), CLOSEST(POWER_DEVICE, "
      "CONNECTOR(POWER_OUT)));");
  EXPECT_EQ(PartnersOf(server), (std::vector<IComponent*>{right.front(), left}));
}

TEST_F(ConnectionActions, ConnectRackRunsTheRackProgramWithTheMergedFacts) {
  IComponent* server = Mount(*rack_, "S1U");
  Mount(*rack_, "PDU1U");
  WriteRule("RackConnect.txt",
            "if (Mode(POWER_ONLY) && Mode(FROM_MEMORY)) {\n"
            "  Connect(LOWEST(SERVER, CONNECTOR(POWER_IN)), CLOSEST(POWER_DEVICE, CONNECTOR(POWER_OUT)), CONNECT(1));\n"
            "}\n"
            "return EXIT;");
  Run("ConnectRack(CURRENT_RACK, POWER_ONLY);", {"FROM_MEMORY"});
  EXPECT_EQ(ConnectionsOf(server), 0);  // no current rack: nothing runs
  configuration_->SetCurrentRack(rack_);
  Run("ConnectRack(CURRENT_RACK, POWER_ONLY);", {"FROM_MEMORY"});
  EXPECT_EQ(ConnectionsOf(server), 1);
  Run("ConnectRack(POWER_ONLY);");  // every rack, but without the memory's fact
  EXPECT_EQ(ConnectionsOf(server), 1);
}

TEST_F(ConnectionActions, DeleteConnectionTakesTheConnectionsOfOneConnectorType) {
  IComponent* sw = Mount(*rack_, "SW48");
  IComponent* server = Mount(*rack_, "S2U");
  IComponent* card = Mount(*server, "NIC2");
  Mount(*rack_, "PDU1U");
  const std::string cable =
      "Connect(LEFT_TO_RIGHT(SWITCH, CONNECTOR(NETWORK)), LOWEST(MOTHER_BOARD, CONNECTOR(NETWORK, INCLUDE_CARDS)));"
      "Connect(LOWEST(MOTHER_BOARD, CONNECTOR(POWER_IN)), CLOSEST(POWER_DEVICE, CONNECTOR(POWER_OUT)));";
  Run(cable);
  ASSERT_EQ(ConnectionsOf(card), 2);
  ASSERT_EQ(ConnectionsOf(server), 6);  // its own ports, its card's, its supplies
  Run("DeleteConnection(BOARD_ITEM, CONNECTOR(NETWORK));");
  EXPECT_EQ(ConnectionsOf(card), 0);
  EXPECT_EQ(ConnectionsOf(server), 4);
  Run(cable);
  Run("DeleteConnection(CHECK_INSIDE, BOARD_ITEM, CONNECTOR(NETWORK));");  // the card, and the server that holds it
  EXPECT_EQ(ConnectionsOf(server), 2);
  EXPECT_EQ(PartnersOf(sw).size(), 0u);
}

}  // namespace
