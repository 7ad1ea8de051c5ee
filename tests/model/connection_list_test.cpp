// The configuration's connection operations: connecting two components from
// the auto-connector's candidates (typed cables first, then the shortest,
// equals in the order given; a candidate that cannot be made gives way; none
// at all is 0x10000005), the proposals of one kind, removing the connections
// whose cables no longer fit, disconnecting the connectors of one type, and
// the queries by component, type, pair of ends and SMP. Faults caught: an
// unstable order, a walk that visits a connection removed with an earlier
// one, a refused candidate that ends the search.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "connect_fixture.h"
#include "foundation/status_codes.h"
#include "model/icable_fit.h"

namespace {

using connecttest::CConnectCatalog;
using connecttest::CPreparedFinder;

class ConnectionListTest : public CConnectCatalog {
 protected:
  void SetUp() override {
    CConnectCatalog::SetUp();
    pdu_ = Keep("PDU");
    server_ = Keep("S1");
  }
  /// The outlet each candidate starts from tells them apart.
  void Offer(const std::string& outlet, const std::string& cable) {
    finder_.prepared_.push_back(Cord(*pdu_, outlet, *server_, "S1_IN", cable));
  }
  /// The gid of the connected outlet; empty when none is.
  std::string ConnectedOutlet() const {
    for (const auto& c : pdu_->GetDevice()->GetConnectors()) {
      if (c->IsConnected()) return c->GetGid();
    }
    return {};
  }
  IComponent* pdu_ = nullptr;
  IComponent* server_ = nullptr;
  CPreparedFinder finder_;
};

TEST_F(ConnectionListTest, TheBestCandidateIsConnected) {
  struct SCandidate {
    const char* outlet;
    const char* cable;  // CORD3: 3 m typed, CORD2: 2 m typed, CORDX: 2 m untyped
  };
  struct SCase {
    const char* what;
    std::vector<SCandidate> candidates;
    const char* chosen;
  };
  const SCase cases[] = {
      {"a typed cable before shorter untyped ones",
       {{"PDU_O1", "CORDX"}, {"PDU_O2", "CORD3"}, {"PDU_O3", "CORDX"}}, "PDU_O2"},
      {"the shortest of the typed ones", {{"PDU_O1", "CORD3"}, {"PDU_O2", "CORD2"}}, "PDU_O2"},
      {"equals keep their order", {{"PDU_O1", "CORD3"}, {"PDU_O2", "CORD2"}, {"PDU_O3", "CORD2"}}, "PDU_O2"},
      {"untyped only: the first of equals", {{"PDU_O3", "CORDX"}, {"PDU_O1", "CORDX"}}, "PDU_O3"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const SCandidate& candidate : c.candidates) Offer(candidate.outlet, candidate.cable);
    EXPECT_EQ(list_->ConnectComponents(finder_, {"FACT"}, pdu_, "POWER_OUT", server_, "POWER_IN", true),
              0);
    EXPECT_EQ(ConnectedOutlet(), c.chosen);
    EXPECT_EQ(list_->GetCount(), 1u);
    // The other candidates were freed; only the chosen cord exists.
    EXPECT_EQ(PlugElementRegistry::Size(), 1u);
    list_->DeleteAll();
  }
  EXPECT_EQ(finder_.facts_, (std::vector<std::string>{"FACT"}));
  EXPECT_EQ(finder_.first_, pdu_);
  EXPECT_EQ(finder_.second_, server_);
  EXPECT_EQ(finder_.types_, "POWER_OUT|POWER_IN");
  EXPECT_TRUE(finder_.force_);
}

TEST_F(ConnectionListTest, ACandidateThatCannotBeMadeGivesWayToTheNext) {
  // The best by order names a cable row without connectors.
  finder_.prepared_.push_back(Direct(*pdu_, "PDU_O1", *server_, "S1_IN", "BARE", "CORD2_A", "CORD2_B"));
  Offer("PDU_O2", "CORD3");
  EXPECT_EQ(list_->ConnectComponents(finder_, {}, pdu_, "POWER", server_, "POWER", false), 0);
  EXPECT_EQ(ConnectedOutlet(), "PDU_O2");
  EXPECT_TRUE(LoggedPart(CLogFile::kWarning, "CConfiguration::AddConnection refused")) << LogText();
  list_->DeleteAll();

  finder_.prepared_.push_back(Direct(*pdu_, "PDU_O1", *server_, "S1_IN", "BARE", "CORD2_A", "CORD2_B"));
  EXPECT_EQ(list_->ConnectComponents(finder_, {}, pdu_, "POWER", server_, "POWER", false),
            status::kNoConnectionCandidate);
  EXPECT_EQ(list_->GetCount(), 0u);
}

TEST_F(ConnectionListTest, NoCandidateIsNoConnection) {
  EXPECT_EQ(list_->ConnectComponents(finder_, {}, pdu_, "POWER", server_, "POWER", false),
            status::kNoConnectionCandidate);
  EXPECT_EQ(list_->GetCount(), 0u);
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);
}

TEST_F(ConnectionListTest, PossibleConnectionsComeFromTheAutoConnectorForTheCaller) {
  Offer("PDU_O1", "CORD2");
  Offer("PDU_O2", "CORD3");
  std::vector<std::unique_ptr<CConnectionInfo>> proposals;
  list_->FindPossibleConnections(finder_, server_, 150, proposals);
  EXPECT_EQ(finder_.kind_, 150);
  EXPECT_EQ(finder_.first_, server_);
  EXPECT_EQ(proposals.size(), 2u);
  EXPECT_EQ(list_->GetCount(), 0u);  // nothing is made
}

// A cable fit that accepts cables of at least a length and counts its calls.
class CMinimumLength : public ICableFit {
 public:
  explicit CMinimumLength(float metres) : metres_(metres) {}
  bool Fits(const CConnectionInfo& record) const override {
    ++calls_;
    return record.GetTotalCableLength() >= metres_;
  }
  float metres_;
  mutable int calls_ = 0;
};

TEST_F(ConnectionListTest, ConnectionsWhoseCablesNoLongerFitAreRemoved) {
  EXPECT_EQ(list_->RemoveUnfitConnections(CMinimumLength(0.0f)), 0);  // no connections
  auto other = Make("S2");
  Add(Cord(*pdu_, "PDU_O1", *server_, "S1_IN", "CORD2"));
  CConnection* longer = Add(Cord(*pdu_, "PDU_O2", *other, "S2_IN1", "CORD3"));
  EXPECT_EQ(list_->RemoveUnfitConnections(CMinimumLength(2.0f)), 0);
  EXPECT_EQ(list_->GetCount(), 2u);
  CMinimumLength fit(2.5f);
  EXPECT_EQ(list_->RemoveUnfitConnections(fit), status::kCablesNoLongerFit);
  EXPECT_EQ(fit.calls_, 2);
  ASSERT_EQ(list_->GetCount(), 1u);
  EXPECT_EQ(list_->GetConnections().front().get(), longer);
  EXPECT_EQ(PlugElementRegistry::Size(), 1u);
  list_->DeleteAll();
}

TEST_F(ConnectionListTest, ConnectionsRemovedWithAnEarlierOneAreNotJudged) {
  // Over a Y cord: across its sockets, then from the PDU over its plug, which
  // joins the first server too. Removing the first removes all three.
  auto other = Make("S2");
  CConnection* across = Add(Direct(*server_, "S1_IN", *other, "S2_IN1", "Y", "Y_B1", "Y_B2"));
  ASSERT_NE(across, nullptr);
  auto feed = std::make_unique<CConnectionInfo>();
  feed->SetConnectionType("POWER_CONNECTION");
  feed->SetEndComponent(1, pdu_);
  feed->SetEndConnector(1, Connector(*pdu_, "PDU_O1"));
  feed->SetEndComponent(2, other.get());
  feed->SetEndConnector(2, Connector(*other, "S2_IN1"));
  auto segment = std::make_unique<CCableSegment>(*across->GetCableSegments()[0]);
  segment->SetConnector(1, segment->GetPlugElement()->FindConnector("Y_A"));
  feed->AddCableSegment(2, std::move(segment));
  Add(std::move(feed));
  ASSERT_EQ(list_->GetCount(), 3u);
  CMinimumLength fit(1.5f);  // the Y alone is 1 m
  EXPECT_EQ(list_->RemoveUnfitConnections(fit), status::kCablesNoLongerFit);
  EXPECT_EQ(fit.calls_, 1);
  EXPECT_EQ(list_->GetCount(), 0u);
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);
}

TEST_F(ConnectionListTest, DisconnectingConnectorsOfATypeKeepsTheOthers) {
  auto sw = Make("SW");
  Add(Cord(*pdu_, "PDU_O1", *server_, "S1_IN"));
  CConnection* network = Add(Direct(*server_, "S1_ETH", *sw, "SW_ETH1", "ETH", "ETH_A", "ETH_B", "NETWORK_CONNECTION"));
  list_->DisconnectConnectors(server_, "POWER_IN");
  ASSERT_EQ(list_->GetCount(), 1u);
  EXPECT_EQ(list_->GetConnections().front().get(), network);
  EXPECT_FALSE(Connector(*pdu_, "PDU_O1")->IsConnected());
  list_->DisconnectConnectors(server_, "NO_SUCH_TYPE");
  list_->DisconnectConnectors(nullptr, "NETWORK");
  EXPECT_EQ(list_->GetCount(), 1u);
}

TEST_F(ConnectionListTest, QueriesFindConnectionsByEndTypeAndPair) {
  auto other = Make("S2");
  auto sw = Make("SW");
  CConnection* power1 = Add(Cord(*pdu_, "PDU_O1", *server_, "S1_IN"));
  CConnection* power2 = Add(Cord(*pdu_, "PDU_O2", *other, "S2_IN1"));
  CConnection* smp = Add(Direct(*server_, "S1_SMP", *sw, "SW_SMP", "ETH", "ETH_A", "ETH_B", "SMP_CONNECTION"));
  CConnection* loop = Add(Direct(*pdu_, "PDU_O3", *pdu_, "PDU_O4", "ETH", "ETH_A", "ETH_B", "NETWORK_CONNECTION"));
  using CList = std::vector<CConnection*>;
  const auto of = [&](const IComponent* c, int end) {
    CList out;
    list_->GetConnectionsOfComponent(c, end, out);
    return out;
  };
  EXPECT_EQ(of(pdu_, 1), (CList{power1, power2, loop}));
  EXPECT_EQ(of(pdu_, 2), (CList{loop}));
  EXPECT_EQ(of(server_, 2), (CList{power1}));
  EXPECT_EQ(of(server_, 1), (CList{smp}));
  EXPECT_EQ(of(server_, 3), (CList{}));
  EXPECT_EQ(of(nullptr, 1), (CList{}));

  CList typed;
  list_->GetConnectionsOfType("POWER_CONNECTION", typed);
  EXPECT_EQ(typed, (CList{power1, power2}));

  const auto between = [&](const IComponent* a, const IComponent* b) {
    CList out;
    list_->GetConnectionsBetween(a, b, out, false);
    return out;
  };
  // Both ends of the PDU's loop lie in every pair that holds the PDU.
  EXPECT_EQ(between(pdu_, server_), (CList{power1, loop}));
  EXPECT_EQ(between(server_, pdu_), (CList{power1, loop}));
  EXPECT_EQ(between(pdu_, sw.get()), (CList{loop}));
  EXPECT_EQ(between(server_, other.get()), (CList{}));

  CList smps;
  list_->GetSmpConnections(sw.get(), smps);
  EXPECT_EQ(smps, (CList{smp}));
  EXPECT_TRUE(list_->HasSmpConnections(server_));
  EXPECT_FALSE(list_->HasSmpConnections(pdu_));
  EXPECT_FALSE(list_->HasSmpConnections(nullptr));
}

}  // namespace
