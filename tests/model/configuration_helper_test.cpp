// The configuration helper's look-ups and connection searches on small
// networks of switches and servers and on power chains: partners listed
// once or per connection, depth-first walks that end on a ring and collect
// what they cannot pass, a walk over connectors that enters a device twice
// over a double link, cables found by part number, chains and their levels,
// the breadth-first collection of fed components, the connectors linked to a
// partner, and the current a consumer would draw. Faults caught: a walk that
// never ends on a cycle, a partner counted once where each connection counts,
// a removed connection still walked, a walk that answers a row's type test
// with another row's or another walk's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/configuration_helper.h"
#include "model/connection.h"
#include "model/device_connector.h"
#include "model/plug_element.h"
#include "search_fixture.h"

namespace {

using Helper = CConfigurationHelper;
using CList = std::vector<IComponent*>;

class HelperSearches : public searchtest::CSearchCatalog {
 protected:
  /// Three switches in a ring, each port 1 to the next one's port 2, and a
  /// server on the third switch's port 3.
  void MakeRing() {
    sw1_ = Keep("SW");
    sw2_ = Keep("SW");
    sw3_ = Keep("SW");
    server_ = Keep("SRV");
    ASSERT_TRUE(Link(*sw1_, "SW_P1", *sw2_, "SW_P2", "ETH3"));
    ASSERT_TRUE(Link(*sw2_, "SW_P1", *sw3_, "SW_P2", "ETH3"));
    ASSERT_TRUE(Link(*sw3_, "SW_P1", *sw1_, "SW_P2", "ETH3"));
    ASSERT_TRUE(Link(*sw3_, "SW_P3", *server_, "SRV_ETH", "ETH3"));
  }
  CDeviceConnector* Port(IComponent* c, const char* gid) { return c->FindConnector(gid); }

  IComponent* sw1_ = nullptr;
  IComponent* sw2_ = nullptr;
  IComponent* sw3_ = nullptr;
  IComponent* server_ = nullptr;
};

TEST_F(HelperSearches, PartnersAreListedPerConnectionOrOnce) {
  IComponent* server = Keep("SRV");
  IComponent* sw = Keep("SW");
  ASSERT_TRUE(Link(*server, "SRV_ETH", *sw, "SW_P1", "ETH3"));
  ASSERT_TRUE(Link(*server, "SRV_FRONT", *sw, "SW_P2", "ETH3"));
  const CList excluded{sw};
  const struct {
    const char* label;
    bool unique;
    const char* partnerType;
    const CList* exclude;
    CList expected;
  } cases[] = {
      {"every connection", false, "SWITCH", nullptr, {sw, sw}},
      {"once", true, "SWITCH", nullptr, {sw}},
      {"excluded", false, "SWITCH", &excluded, {}},
      {"other kind", false, "SERVER", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CList out;
    Helper::GetConnectedComponents(server, c.unique, "NETWORK", c.partnerType, c.exclude, out, true);
    EXPECT_EQ(out, c.expected);
  }
  // With `unique` a partner the caller listed already is not added again.
  CList out{sw};
  Helper::GetConnectedComponents(server, true, "NETWORK", "SWITCH", nullptr, out, false);
  EXPECT_EQ(out, (CList{sw}));
}

TEST_F(HelperSearches, DepthFirstWalksEndOnARingAndCollectWhatTheyCannotPass) {
  MakeRing();
  CList out;
  Helper::WalkConnectionsFrom(sw1_, "NETWORK", "SWITCH", "COMPONENT", out);
  // The start first, then in the order the walk meets them; the server is
  // collected though the walk does not pass servers.
  EXPECT_EQ(out, (CList{sw1_, sw2_, sw3_, server_}));
  out.clear();
  Helper::WalkConnections({server_}, "NETWORK", "COMPONENT", "SWITCH", out);
  EXPECT_EQ(out, (CList{sw3_, sw1_, sw2_}));

  // Free connectors of the kind, of the starts and of every switch entered.
  std::vector<CDeviceConnector*> free;
  Helper::WalkBoardConnections({sw1_}, "NETWORK", "SWITCH", "NETWORK", free);
  EXPECT_EQ(free, (std::vector<CDeviceConnector*>{Port(sw1_, "SW_P3"), Port(sw1_, "SW_P4"), Port(sw2_, "SW_P3"),
                                                  Port(sw2_, "SW_P4"), Port(sw3_, "SW_P4")}));

  // Breadth first, each switch processed once: one entry per connection
  // from a switch not yet processed.
  out.clear();
  Helper::CollectConnectedBreadthFirst(sw1_, "NETWORK", "SWITCH", "COMPONENT", out, true);
  EXPECT_EQ(out, (CList{sw2_, sw3_, sw3_, server_}));

  // A connection taken out is not walked: the ring is now a line.
  configuration_->DeleteConnection(Port(sw2_, "SW_P1")->GetConnections().front());
  out.clear();
  Helper::WalkConnectionsFrom(sw1_, "NETWORK", "SWITCH", "SWITCH", out);
  EXPECT_EQ(out, (CList{sw1_, sw2_, sw3_}));
  out.clear();
  Helper::WalkConnectionsFrom(sw2_, "NETWORK", "SWITCH", "SWITCH", out);
  EXPECT_EQ(out, (CList{sw2_, sw1_, sw3_}));
}

// Long enough that the walk's marks of visited and listed components grow
// several times: each switch is met again over a back link, and one listed
// before the walk, yet each is listed once, in the order the walk enters.
TEST_F(HelperSearches, ALongWalkWithBackLinksListsEachComponentOnce) {
  constexpr int kSwitches = 300;
  CList line;
  for (int i = 0; i < kSwitches; ++i) line.push_back(Keep("SW"));
  for (int i = 0; i + 1 < kSwitches; ++i) ASSERT_TRUE(Link(*line[i], "SW_P1", *line[i + 1], "SW_P2", "ETH3"));
  for (int i = 2; i < kSwitches; ++i) ASSERT_TRUE(Link(*line[i], "SW_P3", *line[i - 2], "SW_P4", "ETH3"));
  CList out;
  Helper::WalkConnectionsFrom(line.front(), "NETWORK", "SWITCH", "SWITCH", out);
  EXPECT_EQ(out, line);

  out = {line.back()};
  Helper::WalkConnections({line.front(), line.front()}, "NETWORK", "SWITCH", "SWITCH", out);
  CList expected{line.back()};
  expected.insert(expected.end(), line.begin(), line.end() - 1);
  EXPECT_EQ(out, expected);
}

// A walk keeps its type test's answer for each connector row it meets: the
// answers are the row's own and the walk's own, whatever the walk before
// asked and whatever the row before answered.
TEST_F(HelperSearches, EachWalkTestsItsOwnConnectorTypeOnEveryRow) {
  MakeRing();
  IComponent* pdu = Keep("PDU");
  ASSERT_TRUE(Link(*pdu, "PDU_O1", *server_, "SRV_IN1"));
  const struct {
    const char* type;
    CList reached;
  } cases[] = {
      {"NETWORK", {server_, sw3_, sw1_, sw2_}},
      {"POWER", {server_, pdu}},
      {"CONNECTOR", {server_, pdu, sw3_, sw1_, sw2_}},
      {"NETWORK", {server_, sw3_, sw1_, sw2_}},
  };
  for (const auto& c : cases) {
    CList out;
    Helper::WalkConnectionsFrom(server_, c.type, "COMPONENT", "COMPONENT", out);
    EXPECT_EQ(out, c.reached) << c.type;
  }
}

TEST_F(HelperSearches, AWalkOverConnectorsEntersADeviceOnceForEachLink) {
  IComponent* pdu = Keep("PDU");
  IComponent* server = Keep("SRV2");
  ASSERT_TRUE(Link(*pdu, "PDU_O1", *server, "SRV_IN1"));
  ASSERT_TRUE(Link(*pdu, "PDU_O2", *server, "SRV_IN2"));
  CList out;
  Helper::WalkFromComponent(server, "POWER_IN", "COMPONENT", "POWER_DEVICE", out, false);
  EXPECT_EQ(out, (CList{pdu, pdu}));
  out.clear();
  Helper::WalkFromComponent(pdu, "POWER_OUT", "COMPONENT", "COMPONENT", out, false);
  EXPECT_EQ(out, (CList{server, server}));

  // On a ring every connector carries the walk once, then it ends.
  MakeRing();
  out.clear();
  Helper::WalkFromComponent(sw1_, "NETWORK", "SWITCH", "SWITCH", out, true);
  EXPECT_EQ(out, (CList{sw2_, sw3_, sw1_, sw3_, sw2_, sw1_}));
}

TEST_F(HelperSearches, CablesOfAPartNumberAreFoundAlongTheChain) {
  MakeRing();
  IComponent* other = Keep("SRV");
  ASSERT_TRUE(Link(*server_, "SRV_FRONT", *other, "SRV_FRONT", "JMP"));
  for (const char* partNumber : {"PN_PNETH3", "PNETH3"}) {
    SCOPED_TRACE(partNumber);
    std::vector<IPlugElement*> cables;
    Helper::FindCablesInChain({sw1_}, "NETWORK", "SWITCH", partNumber, cables);
    // The three ring cables and the server's, each connection once.
    EXPECT_EQ(cables.size(), 4u);
    for (const IPlugElement* cable : cables) EXPECT_EQ(cable->GetGid(), "ETH3");
  }
  std::vector<IPlugElement*> jumpers;
  Helper::FindCablesInChain({sw1_}, "NETWORK", "COMPONENT", "PN_PNJMP", jumpers);
  ASSERT_EQ(jumpers.size(), 1u);
  EXPECT_EQ(jumpers[0]->GetGid(), "JMP");
}

TEST_F(HelperSearches, ChainsLevelsAndPairsAreCounted) {
  // A switch with two servers, one of them on two ports.
  IComponent* sw = Keep("SW");
  IComponent* a = Keep("SRV");
  IComponent* b = Keep("SRV");
  IComponent* loose = Keep("SRV");
  ASSERT_TRUE(Link(*sw, "SW_P1", *a, "SRV_ETH", "ETH3"));
  ASSERT_TRUE(Link(*sw, "SW_P2", *b, "SRV_ETH", "ETH3"));
  ASSERT_TRUE(Link(*sw, "SW_P3", *b, "SRV_FRONT", "ETH3"));

  std::vector<IComponent*> seen;
  EXPECT_EQ(Helper::CountGroups(2, sw, "NETWORK", "SERVER", seen), 2);
  EXPECT_EQ(Helper::CountGroups(2, sw, "NETWORK", "SERVER", seen), 0) << "a component seen is not counted again";
  std::vector<IComponent*> pair{sw, loose, a};
  EXPECT_EQ(Helper::CountConnectionGroups(pair, "NETWORK", "NETWORK", "SERVER"), 1 + 2);
  EXPECT_EQ(pair, (CList{a})) << "the pair is taken out of the list";
  EXPECT_EQ(Helper::CountConnectionGroups(pair, "NETWORK", "NETWORK", "SERVER"), 0);

  // The most connections from one component to the first partner it meets.
  CList list{a, b};
  EXPECT_EQ(Helper::WalkConnectionPairs(list, "NETWORK", "SWITCH"), 2);
  EXPECT_EQ(list, (CList{sw}));

  // Chains from the switch through servers: each server begins one.
  CList out;
  EXPECT_EQ(Helper::WalkConnections2({sw}, "NETWORK", "COMPONENT", "SERVER", out), 2);
  EXPECT_EQ(out, (CList{a, b}));
}

TEST_F(HelperSearches, ChainsAndLevelsOnARing) {
  MakeRing();
  CList out;
  // From switch 1 one chain runs round the ring; the way back is visited.
  EXPECT_EQ(Helper::WalkConnections2({sw1_}, "NETWORK", "COMPONENT", "SWITCH", out), 1);
  EXPECT_EQ(out, (CList{sw2_, sw3_}));
  std::vector<IComponent*> seen;
  EXPECT_EQ(Helper::CountGroups(1, sw1_, "NETWORK", "COMPONENT", seen), 3);  // sw1; sw2 and sw3; the server
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(HelperSearches, FedComponentsAreCollectedBreadthFirstPerConnection) {
  IComponent* ups = Keep("UPS");
  IComponent* pdu = Keep("PDU");
  IComponent* single = Keep("SRV");
  IComponent* dual = Keep("SRV2");
  ASSERT_TRUE(Link(*ups, "UPS_O1", *pdu, "PDU_IN"));
  ASSERT_TRUE(Link(*ups, "UPS_O2", *single, "SRV_IN1"));
  ASSERT_TRUE(Link(*pdu, "PDU_O1", *dual, "SRV_IN1"));
  ASSERT_TRUE(Link(*pdu, "PDU_O2", *dual, "SRV_IN2"));
  CList out;
  Helper::CollectConnectedBreadthFirst(ups, "POWER_OUT", "COMPONENT", "COMPONENT", out, false);
  EXPECT_EQ(out, (CList{pdu, single, dual, dual}));
  out.clear();
  Helper::CollectConnectedBreadthFirst(ups, "POWER_OUT", "SERVER", "COMPONENT", out, false);
  EXPECT_EQ(out, (CList{pdu, single})) << "nothing behind a component that is not passed";
  // Each partner is passed by its own kind, not by that of the component it
  // was met from: the UPS is no PDU, the PDU no UPS.
  const struct {
    const char* pass;
    CList expected;
  } passes[] = {{"GID_PDU", {pdu, single, dual, dual}}, {"GID_UPS", {pdu, single}}};
  for (const auto& p : passes) {
    out.clear();
    Helper::CollectConnectedBreadthFirst(ups, "POWER_OUT", p.pass, "COMPONENT", out, false);
    EXPECT_EQ(out, p.expected) << p.pass;
  }

  // The own connectors that lead to a partner, each once.
  std::vector<CDeviceConnector*> linked;
  Helper::GetConnectorsLinkedTo(dual, pdu, "POWER_IN", linked);
  EXPECT_EQ(linked, (std::vector<CDeviceConnector*>{dual->FindConnector("SRV_IN1"), dual->FindConnector("SRV_IN2")}));
  EXPECT_TRUE(Helper::AllToSamePartner(linked));
  linked.clear();
  Helper::GetConnectorsLinkedToAny(pdu, "POWER", {ups, single}, linked);
  EXPECT_EQ(linked, (std::vector<CDeviceConnector*>{pdu->FindConnector("PDU_IN")}));
  linked.clear();
  Helper::GetConnectorsLinkedTo(pdu, single, "POWER", linked);
  EXPECT_TRUE(linked.empty());
}

TEST_F(HelperSearches, TheCurrentAConsumerWouldDraw) {
  IComponent* pdu = Keep("PDU");
  IComponent* dual = Keep("SRV2");  // 2 A over two supplies
  IComponent* single = Keep("SRV");  // 1 A
  // A free input is taken first.
  std::vector<CDeviceConnector*> used;
  EXPECT_FLOAT_EQ(Helper::GetDownstreamCurrent(single, 200, used), 1.0f);
  EXPECT_EQ(used, (std::vector<CDeviceConnector*>{single->FindConnector("SRV_IN1")}));
  // An input fed by a power device is passed over for the next free one.
  ASSERT_TRUE(Link(*pdu, "PDU_O1", *dual, "SRV_IN1"));
  used = {dual->FindConnector("SRV_IN1")};
  EXPECT_FLOAT_EQ(Helper::GetDownstreamCurrent(dual, 200, used), 2.0f);
  EXPECT_EQ(used.size(), 2u);
  // An input linked to a component that is no power device adds what that
  // component draws through its end.
  IComponent* other = Keep("SRV2");
  ASSERT_TRUE(Link(*other, "SRV_IN2", *single, "SRV_IN1"));
  used.clear();
  EXPECT_FLOAT_EQ(Helper::GetDownstreamCurrent(single, 200, used), 2.0f);
  EXPECT_EQ(used, (std::vector<CDeviceConnector*>{single->FindConnector("SRV_IN1")}));
  EXPECT_FLOAT_EQ(Helper::GetDownstreamCurrent(nullptr, 200, used), 0.0f);
}

TEST_F(HelperSearches, LookUpsOfHoldersKindsAndImportedItems) {
  IComponent* rack = AppendRack();
  IComponent* server = Mount(*rack, "EIASPACE", "SRV");
  ASSERT_NE(server, nullptr);
  const Helper& helper = *configuration_->GetHelper();
  EXPECT_TRUE(helper.FindHolder(server)->IsA("EIASPACE", false));
  EXPECT_EQ(helper.FindHolder(Keep("SRV")), nullptr);
  EXPECT_EQ(helper.FindHolder(nullptr), nullptr);
  EXPECT_EQ(helper.FindItemHolder(nullptr), nullptr);
  EXPECT_EQ(Helper::GetHostComponent(server), server);
  EXPECT_EQ(Helper::GetHostComponent(static_cast<IComponent*>(nullptr)), nullptr);
  // No component holds an option item the program did not make.
  EXPECT_FALSE(Helper::IsImportedItem(server));
  EXPECT_FALSE(Helper::IsImportedItem(nullptr));

  IComponent* sw = Keep("SW");
  const CList mixed{server, sw, nullptr, rack};
  CList kept;
  Helper::FilterByKind(mixed, "SERVER", kept, false);
  EXPECT_EQ(kept, (CList{server}));
  kept.clear();
  Helper::FilterByKind(mixed, "SERVER", kept, true);
  EXPECT_EQ(kept, (CList{sw, rack}));
  const std::vector<CDeviceConnector*> ports{server->FindConnector("SRV_IN1"), server->FindConnector("SRV_ETH")};
  std::vector<CDeviceConnector*> power;
  Helper::FilterConnectorsByType(ports, "POWER_IN", power, false);
  EXPECT_EQ(power, (std::vector<CDeviceConnector*>{ports[0]}));
  power.clear();
  Helper::FilterConnectorsByType(ports, "POWER_IN", power, true);
  EXPECT_EQ(power, (std::vector<CDeviceConnector*>{ports[1]}));
}

}  // namespace
