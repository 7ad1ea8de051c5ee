// The configuration's connection operations on the shipped sample: connecting
// two components through its auto-connector's candidates, proposals of one
// kind, the queries, removing a component or the configuration with its
// connections, the cables' look-ups of the configuration helper, and a
// configuration without engines. Faults caught: connections that outlive the
// components they join, an engine asked that does not exist.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configuration_fixture.h"
#include "foundation/status_codes.h"
#include "model/connection.h"
#include "model/device_connector.h"
#include "model/plug_element.h"
#include "model/plug_element_registry.h"
#include "sample_routes.h"

namespace {

// These tests join a PDU and a server in one rack and check what the configuration then holds: its
// connection list, the state of the connectors and the plug element registry. SetUp mounts the two
// components afresh, and Cord turns an outlet, an inlet and a cable into a connection record. A
// test either adds such a record directly or queues it in the stub auto-connector through Finder.
// The stub hands over its whole queue on the next request and is then empty, so candidates must be
// queued before the call meant to see them. The last test needs no fixture and runs a bare
// configuration.
class ConfigurationConnections : public modeltest::CConfigurationFixture {
 protected:
  // The base must run first: it makes the configuration that AppendRack fills and clears the
  // engine log. Mount releases the new component into its compartment, so server_ and pdu_ are
  // borrowed pointers.
  void SetUp() override {
    CConfigurationFixture::SetUp();
    rack_ = AppendRack("R42");
    server_ = Mount(*rack_, "S2U");
    pdu_ = Mount(*rack_, "PDU1U");
    ASSERT_TRUE(server_ && pdu_);
  }
  // The reference cast throws std::bad_cast if the configuration holds another kind of
  // auto-connector.
  modeltest::CStubAutoConnector& Finder() {
    return dynamic_cast<modeltest::CStubAutoConnector&>(*configuration_->GetAutoConnector());
  }
  // The PDU's outlet becomes end 1 and the server's inlet end 2; the checks on GetConnector(1)
  // rely on that order. The caller owns the record.
  std::unique_ptr<CConnectionInfo> Cord(const char* outlet, const char* inlet, const char* cable) {
    return modeltest::SampleRoute(*db_, *pdu_, outlet, *server_, inlet, cable);
  }
  IComponent* rack_ = nullptr;
  IComponent* server_ = nullptr;
  IComponent* pdu_ = nullptr;
};

TEST_F(ConfigurationConnections, TwoComponentsAreConnectedWithTheBestCandidate) {
  Finder().prepared.push_back(Cord("CN_PDU1U_C13_01", "CN_S2U_PSU1", "CBL_PWR_C13_4M"));
  // The shorter cord is queued second, so taking simply the first candidate would fail the checks
  // below.
  Finder().prepared.push_back(Cord("CN_PDU1U_C13_02", "CN_S2U_PSU1", "CBL_PWR_C13_2M"));
  EXPECT_EQ(configuration_->ConnectComponents({}, pdu_, "POWER_OUT", server_, "POWER_IN", false), 0);
  // The log was cleared after the engines were made, so a single entry shows that no other engine
  // was asked.
  EXPECT_EQ(engines_.log, (modeltest::CCallLog{"ConnectComponents"}));
  ASSERT_EQ(configuration_->GetConnections().size(), 1u);
  const CConnection& made = *configuration_->GetConnections().front();
  EXPECT_EQ(made.GetCable()->GetGid(), "CBL_PWR_C13_2M");
  EXPECT_EQ(made.GetConnector(1)->GetGid(), "CN_PDU1U_C13_02");
  // The losing candidate leaves no plug element behind.
  EXPECT_EQ(PlugElementRegistry::Size(), 1u);
  // No candidate: no connection.
  EXPECT_EQ(configuration_->ConnectComponents({}, pdu_, "POWER_OUT", server_, "POWER_IN", false),
            status::kNoConnectionCandidate);
  EXPECT_EQ(configuration_->GetConnections().size(), 1u);
}

TEST_F(ConfigurationConnections, QueriesAndProposalsGoThroughTheConfiguration) {
  auto record = Cord("CN_PDU1U_C13_01", "CN_S2U_PSU1", "CBL_PWR_C13_2M");
  ASSERT_EQ(configuration_->AddConnection(*record, true), 0);
  CConnection* made = configuration_->GetConnections().front().get();
  std::vector<CConnection*> found;
  // Both ends lie inside the rack, yet the connection is listed once.
  configuration_->GetConnectionsOfComponent(rack_, 2, found);
  EXPECT_EQ(found, (std::vector<CConnection*>{made}));
  found.clear();
  configuration_->GetConnectionsOfType("POWER_CONNECTION", found);
  EXPECT_EQ(found, (std::vector<CConnection*>{made}));
  found.clear();
  // The pair is given in the reverse of the record's order, where the PDU is end 1, and the
  // connection is still found.
  configuration_->GetConnectionsBetween(server_, pdu_, found, true);
  EXPECT_EQ(found, (std::vector<CConnection*>{made}));
  found.clear();
  configuration_->GetSmpConnections(server_, found);
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(configuration_->HasSmpConnections(rack_));

  Finder().prepared.push_back(Cord("CN_PDU1U_C13_02", "CN_S2U_PSU2", "CBL_PWR_C13_2M"));
  std::vector<std::unique_ptr<CConnectionInfo>> proposals;
  configuration_->FindPossibleConnections(server_, 150, proposals);
  EXPECT_EQ(proposals.size(), 1u);
  // Proposals go to the caller as records; the configuration still has just the connection added
  // above.
  EXPECT_EQ(configuration_->GetConnections().size(), 1u);

  // A 2 m cord inside one rack is long enough.
  EXPECT_EQ(configuration_->RemoveUnfitConnections(), 0);
  // Naming the server's side is enough to end the connection. Its plug element goes too, and made
  // and found must not be used afterwards.
  configuration_->DisconnectConnectors(server_, "POWER_IN");
  EXPECT_TRUE(configuration_->GetConnections().empty());
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);
}

TEST_F(ConfigurationConnections, AComponentOrTheWholeConfigurationGoesWithItsConnections) {
  IComponent* other = Mount(*rack_, "S1U");
  ASSERT_NE(other, nullptr);
  auto first = Cord("CN_PDU1U_C13_01", "CN_S2U_PSU1", "CBL_PWR_C13_2M");
  auto second = modeltest::SampleRoute(*db_, *pdu_, "CN_PDU1U_C13_02", *other, "CN_S1U_PSU1", "CBL_PWR_C13_2M");
  ASSERT_EQ(configuration_->AddConnection(*first, true), 0);
  ASSERT_EQ(configuration_->AddConnection(*second, true), 0);
  // The 7 is the stub rule manager's answer to a removal, passed on to the caller.
  EXPECT_EQ(configuration_->DestroyComponent(server_, true), 7);
  ASSERT_EQ(configuration_->GetConnections().size(), 1u);
  EXPECT_EQ(configuration_->GetConnections().front()->GetComponent(2), other);
  // The PDU stays, so its outlet must not keep a link to the connection that went with the server.
  EXPECT_FALSE(pdu_->FindConnector("CN_PDU1U_C13_01")->IsConnected());
  // The rest goes with the configuration; the registries end empty.
  doc_.configuration = nullptr;
  // The second connection still exists here, so an empty registry shows that destroying the
  // configuration releases its cable as well. TearDown may reset the empty pointer again without
  // effect.
  configuration_.reset();
  EXPECT_EQ(PlugElementRegistry::Size(), 0u);
}

TEST_F(ConfigurationConnections, TheHelperLooksUpCablesAndTheirFreeEnds) {
  // The splitter's plug goes into outlet 1; its first socket feeds the
  // server's first supply.
  const auto* splitter = dynamic_cast<const CTPlugElement*>(db_->GetByGlobalId("ADP_PWR_SPLIT"));
  ASSERT_NE(splitter, nullptr);
  auto record = std::make_unique<CConnectionInfo>();
  record->SetConnectionType("POWER_CONNECTION");
  record->SetEndComponent(1, pdu_);
  record->SetEndConnector(1, pdu_->FindConnector("CN_PDU1U_C13_01"));
  record->SetEndComponent(2, server_);
  record->SetEndConnector(2, server_->FindConnector("CN_S2U_PSU1"));
  record->SetCableRow(splitter);
  // The middle piece names the splitter's ends in use: plug 0 towards the outlet and socket 0
  // towards the supply. Socket 1 stays unused, which the last check depends on.
  record->AddMiddle(std::make_unique<CTPartialMatch>(
      SPartialMatch{splitter, splitter->GetConnectorsFrom()[0], splitter->GetConnectorsTo()[0]}));
  ASSERT_EQ(configuration_->AddConnection(*record, true), 0) << LogText();
  const IPlugElement* y = configuration_->GetConnections().front()->GetCable();
  ASSERT_NE(y, nullptr);

  const CConfigurationHelper& helper = *configuration_->GetHelper();
  std::vector<CConnection*> using_;
  helper.GetConnectionsUsingCable(y, using_);
  EXPECT_EQ(using_.size(), 1u);
  std::vector<CDeviceConnector*> single;
  std::vector<CDeviceConnector*> other;
  // The side with one connector goes to single and the two sockets go to other.
  CConfigurationHelper::SplitCableConnectors(single, other, *y);
  EXPECT_EQ(single, (std::vector<CDeviceConnector*>{y->GetFromConnectors()[0].get()}));
  EXPECT_EQ(other.size(), 2u);
  std::vector<CDeviceConnector*> free;
  // Seen from the first supply, plug 0 and socket 0 are taken, so of the three ends only socket 1
  // is left.
  CConfigurationHelper::GetFreeCableEnds(server_, *server_->FindConnector("CN_S2U_PSU1"), free);
  EXPECT_EQ(free, (std::vector<CDeviceConnector*>{y->GetToConnectors()[1].get()}));
}

// Without a document or an engine factory the calls must still return plain results, even for null
// components.
TEST(ConfigurationWithoutEngines, ConnectsNothingAndRemovesNothing) {
  CConfiguration bare;
  EXPECT_EQ(bare.ConnectComponents({}, nullptr, "POWER", nullptr, "POWER", false), status::kNoConnectionCandidate);
  std::vector<std::unique_ptr<CConnectionInfo>> proposals;
  bare.FindPossibleConnections(nullptr, 150, proposals);
  EXPECT_TRUE(proposals.empty());
  EXPECT_EQ(bare.RemoveUnfitConnections(), 0);
  EXPECT_TRUE(bare.GetConnections().empty());
}

}  // namespace
