// Connection records and connection keys: a record made from a candidate
// route (its ends, plug-in points, cable connector rows from the pairs'
// segments or else from the route's first and last items, the pairs' segments
// with end 2's turned toward end 2, one cable to make per item), per-end
// accessors for ends 1 and 2 only, the total cable length, the snapshot of a
// live connection; keys of records and connections, swapping ends. Faults
// caught: end-2 segments in the device's order, accessors that answer for
// end 3, a snapshot that takes the cables away from the connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "connect_fixture.h"
#include "model/connection_key.h"
#include "model/connector_pair.h"

namespace {

using connecttest::CConnectCatalog;

class ConnectionInfoTest : public CConnectCatalog {
 protected:
  void SetUp() override {
    CConnectCatalog::SetUp();
    pdu_ = Keep("PDU");
    server_ = Keep("S1");
  }
  /// A route of the two cords in series, between free connectors.
  CConnectionChain Route() {
    CConnectionChain chain;
    chain.SetEndComponent(1, pdu_);
    chain.SetEndComponent(2, server_);
    chain.SetCableRow(CableRow("CORD3"));
    chain.SetCableSourceId(server_->GetRuntimeId());
    chain.Items().push_back({CableRow("CORD2"), ConnectorRow("CORD2_A"), ConnectorRow("CORD2_B")});
    chain.Items().push_back({CableRow("CORD3"), ConnectorRow("CORD3_A"), ConnectorRow("CORD3_B")});
    return chain;
  }
  IComponent* pdu_ = nullptr;
  IComponent* server_ = nullptr;
};

TEST_F(ConnectionInfoTest, ARecordOfARouteBetweenFreeConnectorsTakesItsRowsFromTheItems) {
  CConnectorPair outlet(Connector(*pdu_, "PDU_O1"));
  CConnectorPair inlet(Connector(*server_, "S1_IN"));
  CConnectionChain chain = Route();
  chain.SetEndPair(1, &outlet);
  chain.SetEndPair(2, &inlet);
  CConnectionInfo record("POWER_CONNECTION", chain);
  EXPECT_EQ(record.GetConnectionType(), "POWER_CONNECTION");
  EXPECT_EQ(record.GetId(), server_->GetRuntimeId());
  EXPECT_EQ(record.GetCableRow(), CableRow("CORD3"));
  EXPECT_EQ(record.GetEndComponent(1), pdu_);
  EXPECT_EQ(record.GetEndComponent(2), server_);
  EXPECT_EQ(record.GetEndConnector(1), Connector(*pdu_, "PDU_O1"));
  EXPECT_EQ(record.GetEndConnectorRow(2), ConnectorRow("S1_IN"));
  EXPECT_EQ(record.GetCableConnectorRow(1), ConnectorRow("CORD2_A"));
  EXPECT_EQ(record.GetCableConnectorRow(2), ConnectorRow("CORD3_B"));
  ASSERT_EQ(record.GetMiddle().size(), 2u);
  EXPECT_EQ(record.GetMiddle()[1]->GetCable(), CableRow("CORD3"));
  EXPECT_TRUE(record.GetCableSegments(1).empty());
  EXPECT_FLOAT_EQ(record.GetTotalCableLength(), 5.0f);
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);  // cables are made with the connection only

  ASSERT_EQ(list_->AddConnection(record, true), 0) << LogText();
  const CConnection& made = *list_->GetConnections().front();
  EXPECT_EQ(made.GetCable()->GetGid(), "CORD3");
  EXPECT_EQ(made.GetCableConnector(1)->GetGid(), "CORD2_A");
  EXPECT_EQ(made.GetCableConnector(2)->GetGid(), "CORD3_B");
  // The route names the server as the lender, but CORD3 is not one of the
  // cables that come with it: its count stays.
  EXPECT_EQ(server_->GetDevice()->GetAssociatedQuantity(CableRow("INC")), 2);
}

TEST_F(ConnectionInfoTest, ARecordOfARouteFromHangingCablesTakesTheirSegments) {
  // Outlet 1 feeds the server over the Y; the Y's free socket is where a
  // new route starts, at end 1 and, seen from the other side, at end 2.
  CConnection* fed = Add(Direct(*pdu_, "PDU_O1", *server_, "S1_IN", "Y", "Y_A", "Y_B1"));
  ASSERT_NE(fed, nullptr);
  // The Y is the main cable: the walk passes it only when it hangs from a
  // connection whose main cable is another; take the segment by hand.
  const IPlugElement* y = fed->GetCable();
  for (int end : {1, 2}) {
    SCOPED_TRACE(end);
    std::vector<std::unique_ptr<CCableSegment>> hanging;
    hanging.push_back(std::make_unique<CCableSegment>(*fed->GetCableSegments()[0]));
    hanging.back()->SetConnector(end, y->FindConnector("Y_A"));
    hanging.back()->SetConnector(3 - end, y->FindConnector("Y_B2"));
    // A second segment, told apart by its connectors, to see the order.
    hanging.push_back(std::make_unique<CCableSegment>(*hanging.back()));
    hanging.back()->SetConnector(end, y->FindConnector("Y_B2"));
    hanging.back()->SetConnector(3 - end, y->FindConnector("Y_B1"));
    CConnectorPair offered(y->FindConnector("Y_B2"), Connector(*pdu_, "PDU_O1"), std::move(hanging));
    CConnectorPair free(Connector(*server_, "S1_ETH"));
    CConnectionChain chain = Route();
    chain.SetEndPair(end, &offered);
    chain.SetEndPair(3 - end, &free);
    CConnectionInfo record("POWER_CONNECTION", chain);
    EXPECT_EQ(record.GetPlugInConnector(end), y->FindConnector("Y_B2"));
    EXPECT_EQ(record.GetEndConnector(end), Connector(*pdu_, "PDU_O1"));
    // The row of the first segment's connector at that end: the plug.
    EXPECT_EQ(record.GetCableConnectorRow(end), ConnectorRow("Y_A"));
    const auto& segments = record.GetCableSegments(end);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0]->GetPlugElement(), y);  // copies share the cable
    // End 2's segments run toward end 2: the pair's last one comes first.
    EXPECT_EQ(segments[0]->GetConnector(end), y->FindConnector(end == 1 ? "Y_A" : "Y_B2"));
    EXPECT_EQ(segments[1]->GetConnector(end), y->FindConnector(end == 1 ? "Y_B2" : "Y_A"));
    EXPECT_TRUE(record.GetCableSegments(3 - end).empty());
    EXPECT_FLOAT_EQ(record.GetTotalCableLength(), 2 * 1.0f + 5.0f);
  }
}

TEST_F(ConnectionInfoTest, PerEndAccessorsAnswerOnlyForEndsOneAndTwo) {
  CConnectionInfo record;
  EXPECT_EQ(record.GetId(), -1);
  EXPECT_EQ(record.GetConnectionType(), "");
  for (int end : {0, 3, -1}) {
    SCOPED_TRACE(end);
    record.SetEndComponent(end, pdu_);
    record.SetEndConnector(end, Connector(*pdu_, "PDU_O1"));
    record.SetCableConnectorRow(end, ConnectorRow("CORD2_A"));
    record.AddCableSegment(end, std::make_unique<CCableSegment>());
    EXPECT_EQ(record.GetEndComponent(end), nullptr);
    EXPECT_EQ(record.GetEndConnector(end), nullptr);
    EXPECT_EQ(record.GetEndConnectorRow(end), nullptr);
    EXPECT_EQ(record.GetCableConnectorRow(end), nullptr);
    EXPECT_TRUE(record.GetCableSegments(end).empty());
  }
  for (int end : {1, 2}) {
    EXPECT_EQ(record.GetEndComponent(end), nullptr);
    EXPECT_TRUE(record.GetCableSegments(end).empty());
  }
  record.SetEndConnector(2, Connector(*server_, "S1_IN"));
  EXPECT_EQ(record.GetEndConnector(2), Connector(*server_, "S1_IN"));
  EXPECT_EQ(record.GetPlugInConnector(2), Connector(*server_, "S1_IN"));
  EXPECT_EQ(CConnectionInfo::GetCandidateCableConnectorRow(3, Route()), nullptr);
  EXPECT_EQ(CConnectionInfo::GetCandidateCableConnectorRow(1, CConnectionChain()), nullptr);
  EXPECT_FLOAT_EQ(record.GetTotalCableLength(), 0.0f);
}

TEST_F(ConnectionInfoTest, ASnapshotOfAConnectionSharesItsCables) {
  auto record = Cord(*pdu_, "PDU_O1", *server_, "S1_IN", "INC");
  record->AddMiddle(std::make_unique<CTPartialMatch>(
      SPartialMatch{CableRow("CORD3"), ConnectorRow("CORD3_A"), ConnectorRow("CORD3_B")}));
  record->SetId(server_->GetRuntimeId());
  CConnection* c = Add(std::move(record));
  ASSERT_NE(c, nullptr);
  {
    CConnectionInfo snapshot;
    snapshot.SetFromConnection(*c);
    EXPECT_EQ(snapshot.GetEndComponent(1), pdu_);
    EXPECT_EQ(snapshot.GetEndConnector(2), Connector(*server_, "S1_IN"));
    EXPECT_EQ(snapshot.GetCableConnectorRow(1), ConnectorRow("INC_A"));
    EXPECT_EQ(snapshot.GetCableConnectorRow(2), ConnectorRow("CORD3_B"));
    EXPECT_EQ(snapshot.GetCableRow(), CableRow("INC"));
    EXPECT_EQ(snapshot.GetConnectionType(), "POWER_CONNECTION");
    EXPECT_EQ(snapshot.GetId(), server_->GetRuntimeId());
    ASSERT_EQ(snapshot.GetCableSegments(1).size(), 2u);
    EXPECT_EQ(snapshot.GetCableSegments(1)[1]->GetPlugElement(), c->GetCableSegments()[1]->GetPlugElement());
    EXPECT_TRUE(snapshot.GetMiddle().empty());
    EXPECT_FLOAT_EQ(snapshot.GetTotalCableLength(), 5.0f);
  }
  // The snapshot's end left the connection and its cables as they were.
  EXPECT_EQ(c->GetCableSegments().size(), 2u);
  EXPECT_EQ(PlugElementRegistry::Size(), 2u);
  EXPECT_EQ(c->GetCableConnector(1)->GetConnections(), (std::vector<CConnection*>{c}));
}

TEST_F(ConnectionInfoTest, KeysOfARecordAndOfItsConnectionAreEqual) {
  auto record = Cord(*pdu_, "PDU_O1", *server_, "S1_IN");
  SConnectionKey ofRecord;
  ofRecord.SetFromInfo(record.get());
  EXPECT_EQ(ofRecord.end1Component, pdu_);
  EXPECT_EQ(ofRecord.end2ConnectorRow, ConnectorRow("S1_IN"));
  EXPECT_EQ(ofRecord.end1CableConnectorRow, ConnectorRow("CORD2_A"));
  EXPECT_EQ(ofRecord.cableRows, (std::vector<const CTPlugElement*>{CableRow("CORD2")}));
  CConnection* c = Add(std::move(record));
  SConnectionKey ofConnection;
  ofConnection.SetFromConnection(c);
  EXPECT_EQ(ofConnection, ofRecord);

  SConnectionKey copy = ofConnection;
  copy.SwapEnds();
  EXPECT_EQ(copy.end1Component, server_);
  EXPECT_EQ(copy.end2CableConnectorRow, ConnectorRow("CORD2_A"));
  EXPECT_EQ(copy.cableRows, ofConnection.cableRows);
  EXPECT_NE(copy, ofConnection);
  copy.SwapEnds();
  EXPECT_EQ(copy, ofConnection);

  copy.SetFromInfo(nullptr);
  EXPECT_EQ(copy, SConnectionKey{});
  ofConnection.SetFromConnection(nullptr);
  EXPECT_EQ(ofConnection, SConnectionKey{});
}

}  // namespace
