// Connections made from records and taken apart: what a made connection holds
// and where it is registered, the partner, the main cable (the last segment of
// the main row), the cable taken from a device and given back, a cable shared
// by two connections, the joins through a Y cord and their removal, free cable
// ends offered for a new connection, the neighbours of a cable in its chains,
// and records that cannot be made. Faults caught: a shared
// cable freed while a connection still holds it, joins piling up on one
// connection, a join that repeats an existing connection, a refused record
// that leaves registrations or cables behind, a device's kept connections
// that miss a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "connect_fixture.h"
#include "foundation/status_codes.h"
#include "model/connector_pair.h"

namespace {

using connecttest::CConnectCatalog;

class ConnectionTest : public CConnectCatalog {
 protected:
  /// A record whose chain is one segment of an existing cable, joining
  /// `a`'s device connector to `b`'s; the segment hangs from end `hangsAt`.
  std::unique_ptr<CConnectionInfo> Through(const std::shared_ptr<IPlugElement>& cable, IComponent& a,
                                           std::string_view aConnector, IComponent& b, std::string_view bConnector,
                                           std::string_view toward1, std::string_view toward2, int hangsAt) {
    auto record = std::make_unique<CConnectionInfo>();
    record->SetConnectionType("POWER_CONNECTION");
    record->SetEndComponent(1, &a);
    record->SetEndConnector(1, Connector(a, aConnector));
    record->SetEndComponent(2, &b);
    record->SetEndConnector(2, Connector(b, bConnector));
    record->SetCableRow(cable->GetCatalogRow());
    auto segment = std::make_unique<CCableSegment>();
    segment->SetPlugElement(cable);
    segment->SetConnector(1, cable->FindConnector(toward1));
    segment->SetConnector(2, cable->FindConnector(toward2));
    record->AddCableSegment(hangsAt, std::move(segment));
    return record;
  }
  static std::shared_ptr<IPlugElement> CableOf(const CConnection& c) {
    return c.GetCableSegments().front()->GetSharedPlugElement();
  }
  std::vector<const CConnection*> Listed() const {
    std::vector<const CConnection*> all;
    for (const auto& c : list_->GetConnections()) all.push_back(c.get());
    return all;
  }
};

TEST_F(ConnectionTest, ANewConnectionIsUndefinedAndEmpty) {
  CConnection c(*list_);
  EXPECT_EQ(c.GetType(), "UNDEFINED_CONNECTION");
  EXPECT_EQ(c.GetId(), -1);
  EXPECT_EQ(c.GetCable(), nullptr);
  EXPECT_TRUE(c.GetCableSegments().empty());
  EXPECT_EQ(c.GetComponent(1), nullptr);
  EXPECT_EQ(c.GetPartner(nullptr), nullptr);
}

TEST_F(ConnectionTest, AMadeConnectionIsRegisteredAtEveryConnectorItUses) {
  auto pdu = Make("PDU");
  auto server = Make("S1");
  auto other = Make("S2");
  CConnection* c = Add(Cord(*pdu, "PDU_O1", *server, "S1_IN"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetType(), "POWER_CONNECTION");
  EXPECT_EQ(c->GetComponent(1), pdu.get());
  EXPECT_EQ(c->GetComponent(2), server.get());
  for (int end : {0, 3, -1}) {
    EXPECT_EQ(c->GetComponent(end), nullptr) << end;
    EXPECT_EQ(c->GetConnector(end), nullptr) << end;
    EXPECT_EQ(c->GetCableConnector(end), nullptr) << end;
  }
  ASSERT_EQ(c->GetCableSegments().size(), 1u);
  IPlugElement* cord = c->GetCable();
  ASSERT_NE(cord, nullptr);
  EXPECT_EQ(cord->GetGid(), "CORD2");
  EXPECT_EQ(cord->GetConnectionType(), "POWER_CONNECTION");
  EXPECT_EQ(c->GetCableConnector(1)->GetGid(), "CORD2_A");
  EXPECT_EQ(c->GetCableConnector(2)->GetGid(), "CORD2_B");
  const std::vector<CConnection*> just{c};
  for (const CDeviceConnector* connector : {c->GetConnector(1), c->GetConnector(2), c->GetCableConnector(1),
                                            c->GetCableConnector(2)})
    EXPECT_EQ(connector->GetConnections(), just) << connector->GetGid();
  EXPECT_EQ(c->GetPartner(pdu.get()), server.get());
  EXPECT_EQ(c->GetPartner(server.get()), pdu.get());
  EXPECT_EQ(c->GetPartner(other.get()), nullptr);
  EXPECT_TRUE(c->UsesCable(cord));
  EXPECT_EQ(PlugElementRegistry::Size(), 1u);

  list_->DeleteConnection(c);
  EXPECT_EQ(list_->GetCount(), 0u);
  EXPECT_FALSE(Connector(*pdu, "PDU_O1")->IsConnected());
  EXPECT_FALSE(Connector(*server, "S1_IN")->IsConnected());
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);  // the cord went with its last connection
}

TEST_F(ConnectionTest, TheMainCableIsTheLastSegmentOfTheMainRow) {
  auto pdu = Make("PDU");
  auto server = Make("S1");
  // Two cords in series: the second plugs into the first one's socket.
  auto record = Cord(*pdu, "PDU_O1", *server, "S1_IN");
  record->AddMiddle(std::make_unique<CTPartialMatch>(
      SPartialMatch{CableRow("CORD2"), ConnectorRow("CORD2_A"), ConnectorRow("CORD2_B")}));
  CConnection* c = Add(std::move(record));
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->GetCableSegments().size(), 2u);
  EXPECT_EQ(c->GetCable(), c->GetCableSegments()[1]->GetPlugElement());
  EXPECT_NE(c->GetCableSegments()[0]->GetPlugElement(), c->GetCableSegments()[1]->GetPlugElement());
  EXPECT_EQ(PlugElementRegistry::Size(), 2u);
  // A main row that no cable of the chain has: no main cable.
  auto lone = Cord(*pdu, "PDU_O2", *server, "S1_ETH");
  lone->SetCableRow(CableRow("CORD3"));
  EXPECT_EQ(Add(std::move(lone))->GetCable(), nullptr);
}

TEST_F(ConnectionTest, ATakenAssociatedCableIsGivenBackOnDisconnect) {
  auto pdu = Make("PDU");
  auto server = Make("S1");
  const CTPlugElement* included = CableRow("INC");
  auto record = Cord(*pdu, "PDU_O1", *server, "S1_IN", "INC");
  record->SetId(server->GetRuntimeId());
  CConnection* c = Add(std::move(record));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetId(), server->GetRuntimeId());
  EXPECT_EQ(server->GetDevice()->GetAssociatedQuantity(included), 1);

  c->Disconnect();
  EXPECT_EQ(server->GetDevice()->GetAssociatedQuantity(included), 2);
  EXPECT_EQ(c->GetType(), "UNDEFINED_CONNECTION");
  EXPECT_EQ(c->GetId(), -1);
  EXPECT_EQ(c->GetCable(), nullptr);
  EXPECT_FALSE(Connector(*server, "S1_IN")->IsConnected());
  // Disconnecting again gives nothing back twice.
  c->Disconnect();
  EXPECT_EQ(server->GetDevice()->GetAssociatedQuantity(included), 2);
  list_->DeleteConnection(c);
  EXPECT_EQ(list_->GetCount(), 0u);
}

TEST_F(ConnectionTest, ASharedCableOutlivesOneOfItsConnections) {
  auto pdu = Make("PDU");
  auto first = Make("S1");
  auto second = Make("S2");
  CConnection* a = Add(Direct(*pdu, "PDU_O1", *first, "S1_IN", "DUAL", "DUAL_A1", "DUAL_B1"));
  ASSERT_NE(a, nullptr);
  CConnection* b = Add(Through(CableOf(*a), *pdu, "PDU_O2", *second, "S2_IN1", "DUAL_A2", "DUAL_B2", 1));
  ASSERT_NE(b, nullptr);
  IPlugElement* cable = a->GetCable();
  const int id = cable->GetRuntimeId();
  EXPECT_TRUE(b->UsesCable(cable));
  std::vector<CConnection*> using_;
  list_->GetConnectionsUsingCable(cable, using_);
  EXPECT_EQ(using_, (std::vector<CConnection*>{a, b}));

  list_->DeleteConnection(a);
  // The cord still carries the second connection: it is not freed, although
  // it now has a free connector on both sides.
  EXPECT_EQ(PlugElementRegistry::Find(id), cable);
  EXPECT_TRUE(cable->HasFreeConnectorOnBothSides());
  EXPECT_EQ(cable->FindConnector("DUAL_B2")->GetConnections(), (std::vector<CConnection*>{b}));
  EXPECT_TRUE(cable->FindConnector("DUAL_B1")->GetConnections().empty());
  list_->DeleteConnection(b);
  EXPECT_EQ(PlugElementRegistry::Find(id), nullptr);
}

// A Y cord: one plug ("Y_A") and two sockets ("Y_B1", "Y_B2").
class YCordTest : public ConnectionTest {
 protected:
  void SetUp() override {
    ConnectionTest::SetUp();
    pdu_ = Keep("PDU");
    a_ = Keep("S1");
    b_ = Keep("S2");
  }
  IComponent* pdu_ = nullptr;
  IComponent* a_ = nullptr;
  IComponent* b_ = nullptr;
};

TEST_F(YCordTest, ASecondConnectionOverTheSingleSideJoinsTheConnectedMultiSide) {
  // First the two sockets join the two servers, then the plug goes into the
  // PDU on the way to the second server: the first server is joined too.
  CConnection* across = Add(Direct(*a_, "S1_IN", *b_, "S2_IN1", "Y", "Y_B1", "Y_B2"));
  ASSERT_NE(across, nullptr);
  EXPECT_EQ(list_->GetCount(), 1u);
  const std::shared_ptr<IPlugElement> y = CableOf(*across);
  CConnection* feed = Add(Through(y, *pdu_, "PDU_O1", *b_, "S2_IN1", "Y_A", "Y_B2", 2));
  ASSERT_NE(feed, nullptr);
  ASSERT_EQ(list_->GetCount(), 3u);
  const CConnection* joined = list_->GetConnections().back().get();
  EXPECT_EQ(joined->GetComponent(1), pdu_);
  EXPECT_EQ(joined->GetComponent(2), a_);
  EXPECT_EQ(joined->GetConnector(1), Connector(*pdu_, "PDU_O1"));
  EXPECT_EQ(joined->GetConnector(2), Connector(*a_, "S1_IN"));
  ASSERT_EQ(joined->GetCableSegments().size(), 1u);
  EXPECT_EQ(joined->GetCableConnector(1)->GetGid(), "Y_A");
  EXPECT_EQ(joined->GetCableConnector(2)->GetGid(), "Y_B1");
  EXPECT_EQ(joined->GetType(), "POWER_CONNECTION");
  EXPECT_EQ(joined->GetCable(), y.get());
  EXPECT_EQ(joined->GetId(), -1);

  // Removing the feed removes the join that leans on it; the first stays.
  list_->DeleteConnection(feed);
  EXPECT_EQ(Listed(), (std::vector<const CConnection*>{across}));
  EXPECT_TRUE(y->FindConnector("Y_A")->GetConnections().empty());
  EXPECT_EQ(y->FindConnector("Y_B1")->GetConnections(), (std::vector<CConnection*>{across}));
  EXPECT_FALSE(Connector(*pdu_, "PDU_O1")->IsConnected());
}

TEST_F(YCordTest, RemovingTheConnectionAcrossTheMultiSideRemovesThoseOnTheSingleSide) {
  CConnection* across = Add(Direct(*a_, "S1_IN", *b_, "S2_IN1", "Y", "Y_B1", "Y_B2"));
  ASSERT_NE(across, nullptr);
  Add(Through(CableOf(*across), *pdu_, "PDU_O1", *b_, "S2_IN1", "Y_A", "Y_B2", 2));
  ASSERT_EQ(list_->GetCount(), 3u);
  list_->DeleteConnection(across);
  EXPECT_EQ(list_->GetCount(), 0u);
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);  // the Y went with the last of them
  EXPECT_FALSE(pdu_->HasConnections());
  EXPECT_FALSE(a_->HasConnections());
  EXPECT_FALSE(b_->HasConnections());
}

TEST_F(YCordTest, AJoinThatAConnectionAlreadyMakesIsNotMadeAgain) {
  // The plug feeds the first server; a second connection from the PDU's
  // outlet over the Y's other socket reaches the second server. The join of
  // the outlet with the first server is the first connection itself.
  CConnection* first = Add(Direct(*pdu_, "PDU_O1", *a_, "S1_IN", "Y", "Y_A", "Y_B1"));
  ASSERT_NE(first, nullptr);
  const std::shared_ptr<IPlugElement> y = CableOf(*first);
  CConnection* second = Add(Through(y, *pdu_, "PDU_O1", *b_, "S2_IN1", "Y_A", "Y_B2", 1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Listed(), (std::vector<const CConnection*>{first, second}));
  EXPECT_EQ(y->FindConnector("Y_A")->GetConnections(), (std::vector<CConnection*>{first, second}));
}

TEST_F(YCordTest, StoredConnectionsOverOneYComeBackAsTheyWere) {
  // The Y's sockets join the two servers and its plug feeds both from the
  // PDU: three connections share the Y's connectors. A file keeps each as
  // its placed cables and makes them again without joining (as the readers
  // do); each must come back, although the connectors it plugs into are
  // taken by the ones read before it.
  Add(Direct(*a_, "S1_IN", *b_, "S2_IN1", "Y", "Y_B1", "Y_B2"));
  ASSERT_EQ(list_->GetCount(), 1u);
  const std::shared_ptr<IPlugElement> y = CableOf(*list_->GetConnections().front());
  Add(Through(y, *pdu_, "PDU_O1", *b_, "S2_IN1", "Y_A", "Y_B2", 2));
  ASSERT_EQ(list_->GetCount(), 3u);
  std::vector<std::unique_ptr<CConnectionInfo>> stored;
  std::vector<std::pair<const CDeviceConnector*, const CDeviceConnector*>> ends;
  for (const auto& c : list_->GetConnections()) {
    stored.push_back(std::make_unique<CConnectionInfo>());
    stored.back()->SetFromConnection(*c);
    ends.emplace_back(c->GetConnector(1), c->GetConnector(2));
  }
  list_->DeleteAll();
  ASSERT_FALSE(y->FindConnector("Y_A")->IsConnected());

  for (const auto& record : stored) EXPECT_EQ(list_->AddConnection(*record, false), 0) << LogText();
  ASSERT_EQ(list_->GetCount(), 3u);
  std::size_t i = 0;
  for (const auto& c : list_->GetConnections()) {
    EXPECT_EQ(c->GetConnector(1), ends[i].first) << i;
    EXPECT_EQ(c->GetConnector(2), ends[i].second) << i;
    EXPECT_TRUE(c->UsesCable(y.get())) << i;
    ++i;
  }
  EXPECT_EQ(y->FindConnector("Y_A")->GetConnections().size(), 2u);  // the feed and the join
  // A new cable still never goes into a taken connector, stored or not.
  for (const bool merge : {true, false}) {
    auto cord = Cord(*pdu_, "PDU_O1", *a_, "S1_IN");
    EXPECT_EQ(list_->AddConnection(*cord, merge), status::kNoConnectionCandidate);
  }
  EXPECT_EQ(list_->GetCount(), 3u);
}

TEST_F(YCordTest, EveryFurtherConnectedSocketGetsOneJoinOfItsOwn) {
  auto c = Make("S4");
  auto y3 = std::shared_ptr<IPlugElement>(CableRow("Y3")->CreatePlugElement());
  // Sockets 1 and 2 join A and B, sockets 2 and 3 join B and C; then the
  // plug feeds A: B and C are joined to the PDU, one connection each.
  CConnection* ab = Add(Through(y3, *a_, "S1_IN", *b_, "S2_IN1", "Y3_B1", "Y3_B2", 1));
  CConnection* bc = Add(Through(y3, *b_, "S2_IN1", *c, "S4_IN1", "Y3_B2", "Y3_B3", 1));
  ASSERT_NE(ab, nullptr);
  ASSERT_NE(bc, nullptr);
  CConnection* feed = Add(Through(y3, *pdu_, "PDU_O1", *a_, "S1_IN", "Y3_A", "Y3_B1", 2));
  ASSERT_NE(feed, nullptr);
  ASSERT_EQ(list_->GetCount(), 5u);
  auto it = list_->GetConnections().begin();
  std::advance(it, 3);
  const CConnection* toB = (it++)->get();
  const CConnection* toC = it->get();
  struct SJoin {
    const CConnection* joined;
    const IComponent* end2;
    const char* socket;
  };
  for (const SJoin& j : {SJoin{toB, b_, "Y3_B2"}, SJoin{toC, c.get(), "Y3_B3"}}) {
    SCOPED_TRACE(j.socket);
    EXPECT_EQ(j.joined->GetComponent(1), pdu_);
    EXPECT_EQ(j.joined->GetComponent(2), j.end2);
    ASSERT_EQ(j.joined->GetCableSegments().size(), 1u);
    EXPECT_EQ(j.joined->GetCableConnector(1)->GetGid(), "Y3_A");
    EXPECT_EQ(j.joined->GetCableConnector(2)->GetGid(), j.socket);
  }
  // Each connection is listed once at the plug.
  EXPECT_EQ(y3->FindConnector("Y3_A")->GetConnections().size(), 3u);
  EXPECT_EQ(y3->FindConnector("Y3_B2")->GetConnections().size(), 3u);  // ab, bc and the join to B

  list_->DeleteConnection(feed);
  EXPECT_EQ(Listed(), (std::vector<const CConnection*>{ab, bc}));
  EXPECT_TRUE(y3->FindConnector("Y3_A")->GetConnections().empty());
  list_->DeleteAll();
}

TEST_F(YCordTest, FreeCableEndsAreOfferedFromTheConnectedSide) {
  // Outlet 1 feeds the first server over the Y's first socket and a cord.
  auto record = Direct(*pdu_, "PDU_O1", *a_, "S1_IN", "Y", "Y_A", "Y_B1");
  record->AddMiddle(std::make_unique<CTPartialMatch>(
      SPartialMatch{CableRow("CORD2"), ConnectorRow("CORD2_A"), ConnectorRow("CORD2_B")}));
  record->SetCableRow(CableRow("CORD2"));
  CConnection* first = Add(std::move(record));
  ASSERT_NE(first, nullptr);
  const IPlugElement* y = first->GetCableSegments()[0]->GetPlugElement();

  for (int end : {1, 2}) {
    SCOPED_TRACE(end);
    std::vector<std::unique_ptr<CConnectorPair>> pairs;
    pdu_->GetDevice()->GetConnectorPairs(end, pairs, nullptr, "POWER_OUT");
    // The Y's free socket (the cord is the main cable: the walk stops there),
    // then the five free outlets.
    ASSERT_EQ(pairs.size(), 6u);
    const CConnectorPair& offered = *pairs[0];
    EXPECT_EQ(offered.GetFirst(), y->FindConnector("Y_B2"));
    EXPECT_EQ(offered.GetSecond(), Connector(*pdu_, "PDU_O1"));
    ASSERT_EQ(offered.GetSegments().size(), 1u);
    const CCableSegment& hanging = *offered.GetSegments()[0];
    EXPECT_EQ(hanging.GetPlugElement(), y);
    // The side toward the device is the new connection's end.
    EXPECT_EQ(hanging.GetConnector(end), y->FindConnector("Y_A"));
    EXPECT_EQ(hanging.GetConnector(3 - end), y->FindConnector("Y_B2"));
    EXPECT_EQ(pairs[1]->GetFirst(), Connector(*pdu_, "PDU_O2"));
  }
  // The server's side offers nothing: its first cable is the main cable.
  std::vector<std::unique_ptr<CConnectorPair>> none;
  a_->GetDevice()->GetConnectorPairs(2, none, nullptr, "POWER_IN");
  EXPECT_TRUE(none.empty());

  // A candidate from the offered socket to the second server makes a
  // connection over the same Y.
  std::vector<std::unique_ptr<CConnectorPair>> pairs;
  pdu_->GetDevice()->GetConnectorPairs(1, pairs, nullptr, "POWER_OUT");
  CConnectorPair inlet(Connector(*b_, "S2_IN1"));
  CConnectionChain chain;
  chain.SetEndComponent(1, pdu_);
  chain.SetEndComponent(2, b_);
  chain.SetEndPair(1, pairs[0].get());
  chain.SetEndPair(2, &inlet);
  chain.SetCableRow(CableRow("Y"));
  CConnectionInfo candidate("POWER_CONNECTION", chain);
  ASSERT_EQ(list_->AddConnection(candidate, true), 0) << LogText();
  ASSERT_EQ(list_->GetCount(), 2u);
  const CConnection* second = list_->GetConnections().back().get();
  EXPECT_EQ(second->GetComponent(2), b_);
  EXPECT_TRUE(second->UsesCable(y));
  EXPECT_EQ(second->GetCableConnector(1), y->FindConnector("Y_A"));
  EXPECT_EQ(PlugElementRegistry::Size(), 2u);  // the Y and the first server's cord
}

TEST_F(YCordTest, FreeCableConnectorsAreThoseUpToTheMainCable) {
  // Outlet 1 - Y (plug, first socket) - twin cord (first pair) - server.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"Y", {"Y_B2"}},                          // the walk ends with the Y
      {"DUAL", {"Y_B2", "DUAL_A2", "DUAL_B2"}},  // and with the twin cord
      {"CORD3", {"Y_B2", "DUAL_A2", "DUAL_B2"}},  // no main cable: every cable
  };
  for (const auto& [main, expected] : cases) {
    SCOPED_TRACE(main);
    auto record = Direct(*pdu_, "PDU_O1", *a_, "S1_IN", "Y", "Y_A", "Y_B1");
    record->AddMiddle(std::make_unique<CTPartialMatch>(
        SPartialMatch{CableRow("DUAL"), ConnectorRow("DUAL_A1"), ConnectorRow("DUAL_B1")}));
    record->SetCableRow(CableRow(main));
    CConnection* c = Add(std::move(record), false);
    ASSERT_NE(c, nullptr);
    std::vector<CDeviceConnector*> free;
    c->CollectFreeCableConnectors(free);
    c->CollectFreeCableConnectors(free);  // each once
    std::vector<std::string> gids;
    for (const CDeviceConnector* f : free) gids.push_back(f->GetGid());
    EXPECT_EQ(gids, expected);
    list_->DeleteAll();
  }
}

TEST_F(YCordTest, ACableKnowsItsNeighboursInEveryChain) {
  auto record = Direct(*pdu_, "PDU_O1", *a_, "S1_IN", "Y", "Y_A", "Y_B1");
  record->AddMiddle(std::make_unique<CTPartialMatch>(
      SPartialMatch{CableRow("CORD2"), ConnectorRow("CORD2_A"), ConnectorRow("CORD2_B")}));
  CConnection* first = Add(std::move(record));
  ASSERT_NE(first, nullptr);
  const std::shared_ptr<IPlugElement> y = CableOf(*first);
  IPlugElement* cord = first->GetCableSegments()[1]->GetPlugElement();
  Add(Through(y, *pdu_, "PDU_O1", *b_, "S2_IN1", "Y_A", "Y_B2", 1));

  const auto names = [](const std::vector<CChainNeighbour>& neighbours) {
    std::vector<std::string> out;
    for (const CChainNeighbour& n : neighbours) {
      if (const auto* c = std::get_if<IComponent*>(&n)) out.push_back((*c)->GetCatalogGid());
      if (const auto* p = std::get_if<IPlugElement*>(&n)) out.push_back((*p)->GetGid());
    }
    return out;
  };
  std::vector<CChainNeighbour> ofY;
  y->CollectNeighbours(ofY);
  EXPECT_EQ(names(ofY), (std::vector<std::string>{"PDU", "CORD2", "PDU", "S2"}));
  std::vector<CChainNeighbour> ofCord;
  cord->CollectNeighbours(ofCord);
  EXPECT_EQ(names(ofCord), (std::vector<std::string>{"Y", "S1"}));
}

TEST_F(ConnectionTest, EndsAreFoundByComponentOrForASelfConnectionByConnector) {
  auto pdu = Make("PDU");
  auto server = Make("S1");
  CConnection* c = Add(Cord(*pdu, "PDU_O1", *server, "S1_IN"));
  EXPECT_EQ(c->GetEndAt(pdu->GetRuntimeId(), nullptr), 1);
  EXPECT_EQ(c->GetEndAt(server->GetRuntimeId(), nullptr), 2);
  EXPECT_EQ(c->GetEndAt(999, nullptr), 0);
  // A loop from one outlet of the PDU to another.
  CConnection* loop = Add(Direct(*pdu, "PDU_O2", *pdu, "PDU_O3", "ETH", "ETH_A", "ETH_B"));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->GetEndAt(pdu->GetRuntimeId(), Connector(*pdu, "PDU_O3")), 2);
  EXPECT_EQ(loop->GetEndAt(pdu->GetRuntimeId(), Connector(*pdu, "PDU_O2")), 1);
  EXPECT_EQ(loop->GetEndAt(pdu->GetRuntimeId(), Connector(*pdu, "PDU_O4")), 0);
}

// Records that cannot be made: each is refused with a log entry, and nothing
// of it stays in the lists, the connectors or the cable registry.
TEST_F(ConnectionTest, RecordsThatCannotBeMadeLeaveNothingBehind) {
  auto pdu = Make("PDU");
  auto server = Make("S1");
  auto other = Make("S2");
  CConnection* existing = Add(Cord(*pdu, "PDU_O1", *server, "S1_IN"));
  ASSERT_NE(existing, nullptr);
  struct SCase {
    const char* what;
    std::function<std::unique_ptr<CConnectionInfo>()> record;
    const char* logged;
  };
  const SCase cases[] = {
      {"a connector that is taken", [&] { return Cord(*pdu, "PDU_O1", *other, "S2_IN1"); },
       "a connector the record plugs into is taken"},
      {"one connector at both ends", [&] { return Cord(*pdu, "PDU_O2", *pdu, "PDU_O2"); },
       "both ends are the same connector"},
      {"a cable row without connectors",
       [&] { return Direct(*pdu, "PDU_O2", *other, "S2_IN1", "BARE", "CORD2_A", "CORD2_B"); },
       "a cable row lacks the connectors the record names"},
      {"a cable row lacking the named connectors",
       [&] { return Direct(*pdu, "PDU_O2", *other, "S2_IN1", "CORD3", "CORD2_A", "CORD3_B"); },
       "a cable row lacks the connectors the record names"},
      {"a cable the catalog does not have",
       [&] {
         auto r = Cord(*pdu, "PDU_O2", *other, "S2_IN1");
         r->AddMiddle(std::make_unique<CTPartialMatch>(SPartialMatch{nullptr, nullptr, nullptr}));
         return r;
       },
       "a cable of the record names no catalog row"},
      {"no cable at all",
       [&] {
         auto r = std::make_unique<CConnectionInfo>();
         r->SetEndComponent(1, pdu.get());
         r->SetEndConnector(1, Connector(*pdu, "PDU_O2"));
         r->SetEndComponent(2, other.get());
         r->SetEndConnector(2, Connector(*other, "S2_IN1"));
         return r;
       },
       "the record holds no cable"},
      {"an end without component",
       [&] {
         auto r = Cord(*pdu, "PDU_O2", *other, "S2_IN1");
         r->SetEndComponent(2, nullptr);
         return r;
       },
       "an end has no component or no connector"},
      {"a placed cable without its connectors",
       [&] {
         auto r = Cord(*pdu, "PDU_O2", *other, "S2_IN1");
         auto segment = std::make_unique<CCableSegment>();
         segment->SetPlugElement(CableOf(*existing));
         r->AddCableSegment(1, std::move(segment));
         return r;
       },
       "a placed cable of the record lacks its connectors"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto record = c.record();
    EXPECT_EQ(list_->AddConnection(*record, true), status::kNoConnectionCandidate);
    EXPECT_TRUE(Logged(CLogFile::kWarning, std::string("CConfiguration::AddConnection refused: ") + c.logged))
        << LogText();
    EXPECT_EQ(Listed(), (std::vector<const CConnection*>{existing}));
    EXPECT_EQ(PlugElementRegistry::Size(), 1u);
    EXPECT_FALSE(Connector(*pdu, "PDU_O2")->IsConnected());
    EXPECT_FALSE(Connector(*other, "S2_IN1")->IsConnected());
    EXPECT_EQ(Connector(*pdu, "PDU_O1")->GetConnectionCount(), 1);
  }
}

TEST_F(ConnectionTest, DestroyingAComponentTakesItsConnectionsAndCablesWithIt) {
  auto pdu = Make("PDU");
  auto server = Make("S1");
  auto other = Make("S2");
  Add(Cord(*pdu, "PDU_O1", *server, "S1_IN"));
  CConnection* kept = Add(Cord(*pdu, "PDU_O2", *other, "S2_IN1"));
  server.reset();
  EXPECT_EQ(Listed(), (std::vector<const CConnection*>{kept}));
  EXPECT_FALSE(Connector(*pdu, "PDU_O1")->IsConnected());
  EXPECT_EQ(PlugElementRegistry::Size(), 1u);
  // A component that lent the cable goes with the connection that took it.
  auto lender = Make("S1");
  auto record = Cord(*pdu, "PDU_O3", *lender, "S1_IN", "INC");
  record->SetId(lender->GetRuntimeId());
  ASSERT_NE(Add(std::move(record)), nullptr);
  lender.reset();
  EXPECT_EQ(Listed(), (std::vector<const CConnection*>{kept}));
  EXPECT_FALSE(Connector(*pdu, "PDU_O3")->IsConnected());
  // The list's end disconnects what is left before the components go.
  list_.reset();
  EXPECT_FALSE(Connector(*pdu, "PDU_O2")->IsConnected());
  EXPECT_FALSE(other->HasConnections());
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);
}

TEST_F(YCordTest, EachDeviceListsItsConnectedConnectorsAsAScanWouldFindThem) {
  // The device keeps the connections of its connectors as they come and go;
  // after every change its ports and its connected connectors must be what
  // a scan of all connectors finds, in the connectors' order.
  const auto expectAsScanned = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const IComponent* c : {pdu_, a_, b_}) {
      std::vector<std::tuple<CDeviceConnector*, const CTConnector*, CConnection*>> scannedPorts;
      for (const auto& k : c->GetDevice()->GetConnectors()) {
        for (CConnection* connection : k->GetConnections())
          scannedPorts.emplace_back(k.get(), k->GetCatalogConnector(), connection);
      }
      std::vector<std::tuple<CDeviceConnector*, const CTConnector*, CConnection*>> keptPorts;
      for (const SConnectionPort& p : c->GetDevice()->GetConnectionPorts())
        keptPorts.emplace_back(p.connector, p.row, p.connection);
      EXPECT_EQ(keptPorts, scannedPorts) << c->GetCatalogGid();
      for (const char* type : {"CONNECTOR", "POWER_OUT", "POWER_IN", "NETWORK"}) {
        std::vector<CDeviceConnector*> scanned;
        for (const auto& k : c->GetDevice()->GetConnectors()) {
          if (k->IsConnected() && k->IsOfType(type)) scanned.push_back(k.get());
        }
        std::vector<CDeviceConnector*> kept;
        c->GetDevice()->GetConnectedConnectorsOfType(kept, type);
        EXPECT_EQ(kept, scanned) << c->GetCatalogGid() << " " << type;
      }
    }
  };
  const auto connected = [&](const IComponent& c) {
    std::vector<CDeviceConnector*> kept;
    c.GetDevice()->GetConnectedConnectorsOfType(kept, "CONNECTOR");
    return kept;
  };
  expectAsScanned("nothing connected");
  // Outlets taken out of their order still come in the connectors' order.
  ASSERT_NE(Add(Cord(*pdu_, "PDU_O4", *b_, "S2_IN3")), nullptr);
  ASSERT_NE(Add(Cord(*pdu_, "PDU_O2", *b_, "S2_IN1")), nullptr);
  EXPECT_EQ(connected(*pdu_), (std::vector<CDeviceConnector*>{Connector(*pdu_, "PDU_O2"), Connector(*pdu_, "PDU_O4")}));
  expectAsScanned("two cords");
  // An outlet with two connections over a Y is listed once.
  CConnection* first = Add(Direct(*pdu_, "PDU_O1", *a_, "S1_IN", "Y", "Y_A", "Y_B1"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(Add(Through(CableOf(*first), *pdu_, "PDU_O1", *b_, "S2_IN5", "Y_A", "Y_B2", 1)), nullptr);
  ASSERT_EQ(Connector(*pdu_, "PDU_O1")->GetConnectionCount(), 2);
  expectAsScanned("a Y on the first outlet");
  list_->DeleteConnection(first);
  expectAsScanned("the Y removed");
  // A connector stays listed while any of its connections remains.
  CDeviceConnector* outlet = Connector(*pdu_, "PDU_O6");
  CConnection one(*list_);
  CConnection two(*list_);
  outlet->AddConnection(&one);
  outlet->AddConnection(&two);
  outlet->RemoveConnection(&one);
  expectAsScanned("one of two connections removed at the connector");
  EXPECT_EQ(connected(*pdu_).back(), outlet);
  outlet->RemoveConnection(&two);
  expectAsScanned("both removed at the connector");
  // Freed at the connector, taken again, freed with the component.
  Connector(*pdu_, "PDU_O4")->DeleteConnections();
  expectAsScanned("an outlet's connections deleted");
  ASSERT_NE(Add(Cord(*pdu_, "PDU_O4", *a_, "S1_IN")), nullptr);
  expectAsScanned("the outlet taken again");
  // A connected connector that changes its row changes its types.
  CDeviceConnector* fourth = Connector(*pdu_, "PDU_O4");
  const CTConnector* outletRow = fourth->GetCatalogConnector();
  fourth->SetCatalogConnector(*ConnectorRow("S1_ETH"));
  expectAsScanned("a connected connector with another row");
  fourth->SetCatalogConnector(*outletRow);
  b_->DeleteConnections();
  expectAsScanned("a server's connections deleted");
  EXPECT_EQ(connected(*pdu_), (std::vector<CDeviceConnector*>{Connector(*pdu_, "PDU_O4")}));
  pdu_->GetDevice()->DeleteConnections();
  expectAsScanned("the PDU's connections deleted");
  EXPECT_TRUE(connected(*pdu_).empty());
}

}  // namespace
