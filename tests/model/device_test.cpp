// The electrical model of placed devices: connectors made from the catalog
// with their type names and places, the queries by type (all, free,
// connected, counts; only the six connection kinds make a device connected),
// look-ups by gid, power inputs by redundancy type, the load through a set of
// inputs (type 3 pairing, an input count of 0), turning connectors with the
// component and back, the associated cables with their remaining quantity and
// the auto-connector's connector candidates. Faults caught: -1 primary inputs,
// a division by a zero input count, a redundant input counted while its
// primary feeds alone, turns that do not come back, twins of chosen
// connectors offered again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connect_fixture.h"
#include "model/connector_pair.h"

namespace {

using connecttest::CConnectCatalog;

class DeviceTest : public CConnectCatalog {};

TEST_F(DeviceTest, ConnectorsCarryTheirRowTypesAndPlaces) {
  auto server = Make("S1");
  const auto& connectors = server->GetDevice()->GetConnectors();
  ASSERT_EQ(connectors.size(), 3u);
  const CDeviceConnector& inlet = *connectors[0];
  EXPECT_EQ(inlet.GetGid(), "S1_IN");
  EXPECT_EQ(inlet.GetConnectorType(), "C14");
  EXPECT_EQ(inlet.GetMatchCount(), "C13");
  EXPECT_EQ(inlet.GetShortName(), "C14");
  // "CONNECTOR" once, the families, then the physical type.
  EXPECT_EQ(inlet.GetTypeList(), (std::vector<std::string>{"CONNECTOR", "POWER", "POWER_IN", "C14"}));
  EXPECT_TRUE(inlet.IsOfType("POWER_IN"));
  EXPECT_FALSE(inlet.IsOfType("power_in"));
  // posw 1 is the edge, posh 2 a quarter of 43.2 mm, posd 3 half of 700 mm.
  EXPECT_FLOAT_EQ(inlet.GetPositionW(), 0.0f);
  EXPECT_FLOAT_EQ(inlet.GetPositionH(), 10.8f);
  EXPECT_FLOAT_EQ(inlet.GetPositionD(), 350.0f);
  EXPECT_EQ(inlet.GetPositionCodes(), (SPositionCodes{2, 1, 3}));
  EXPECT_FALSE(inlet.IsConnected());
  EXPECT_EQ(server->GetDevice()->GetRuntimeId(), server->GetRuntimeId());
}

TEST_F(DeviceTest, InputCountsFollowTheRedundancyType) {
  struct SCase {
    const char* gid;
    const char* what;
    int primary;
    int redundant;
  };
  const SCase cases[] = {
      {"S1", "type 1, one inlet: the spare is the only one", 0, 1},
      {"S2", "type 2, five inlets: integer halves", 2, 2},
      {"S3", "type 3: typed primary and redundant inputs", 1, 1},
      {"S0", "type 1 without inlets: none of either, not -1", 0, 0},
      {"S4", "type 4 (any other): all inlets are primary", 2, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto device = Make(c.gid);
    EXPECT_EQ(device->GetDevice()->GetPrimaryInputCount(), c.primary);
    EXPECT_EQ(device->GetDevice()->GetRedundantInputCount(), c.redundant);
  }
}

TEST_F(DeviceTest, TypedQueriesCountOnlyTheirType) {
  auto server = Make("S2");
  auto pdu = Make("PDU");
  CConnection* c = Add(Cord(*pdu, "PDU_O1", *server, "S2_IN2"));
  ASSERT_NE(c, nullptr);
  const CBasicDevice& device = *server->GetDevice();
  std::vector<CDeviceConnector*> all, free, used;
  device.GetConnectorsOfType(all, "POWER_IN");
  device.GetFreeConnectorsOfType(free, "POWER_IN");
  device.GetConnectedConnectorsOfType(used, "POWER_IN");
  EXPECT_EQ(all.size(), 5u);
  EXPECT_EQ(free.size(), 4u);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0]->GetGid(), "S2_IN2");
  EXPECT_EQ(device.CountConnectors("POWER"), 5);
  EXPECT_EQ(device.CountFreeConnectors("POWER"), 4);
  EXPECT_EQ(device.CountUsedConnectors("POWER"), 1);
  EXPECT_EQ(device.CountConnectors("NO_SUCH_TYPE"), 0);
  EXPECT_TRUE(device.HasConnections());
  EXPECT_TRUE(server->HasConnections());
  EXPECT_EQ(device.FindConnector("S2_IN4"), all[3]);
  EXPECT_EQ(device.FindConnector("s2_in4"), nullptr);
  EXPECT_EQ(device.FindConnector("S2_IN"), nullptr);
}

TEST_F(DeviceTest, OnlyTheSixConnectionKindsMakeADeviceConnected) {
  auto server = Make("S1");
  auto sw = Make("SW");
  Add(Direct(*server, "S1_SMP", *sw, "SW_SMP", "ETH", "ETH_A", "ETH_B", "SMP_CONNECTION"));
  EXPECT_EQ(server->GetDevice()->CountUsedConnectors("SMP"), 1);
  EXPECT_FALSE(server->GetDevice()->HasConnections());
  EXPECT_FALSE(server->HasConnections());
  Add(Direct(*server, "S1_ETH", *sw, "SW_ETH1", "ETH", "ETH_A", "ETH_B", "NETWORK_CONNECTION"));
  EXPECT_TRUE(server->HasConnections());
  EXPECT_TRUE(sw->HasConnections());
}

// A type-3 server of 600 W with two supplies, primary P1 and its redundant
// partner R1, fed from one or two PDUs.
class TypeThreeLoadTest : public CConnectCatalog {
 protected:
  void SetUp() override {
    CConnectCatalog::SetUp();
    server_ = Keep("S3");
    pdu1_ = Keep("PDU");
    pdu2_ = Keep("PDU");
  }
  float LoadOnBoth(int mode = CBasicDevice::kPowerMode, int voltage = 200) {
    std::vector<CDeviceConnector*> inputs = {Connector(*server_, "S3_P1"), Connector(*server_, "S3_R1")};
    return server_->GetDevice()->GetLoad(mode, inputs, voltage);
  }
  IComponent* server_ = nullptr;
  IComponent* pdu1_ = nullptr;
  IComponent* pdu2_ = nullptr;
};

TEST_F(TypeThreeLoadTest, BothInputsOnOnePduCarryOneShare) {
  Add(Cord(*pdu1_, "PDU_O1", *server_, "S3_P1"));
  Add(Cord(*pdu1_, "PDU_O2", *server_, "S3_R1"));
  EXPECT_FLOAT_EQ(LoadOnBoth(), 300.0f);
}

TEST_F(TypeThreeLoadTest, InputsOnTwoPdusCarryAShareEachCappedAtThePower) {
  Add(Cord(*pdu1_, "PDU_O1", *server_, "S3_P1"));
  Add(Cord(*pdu2_, "PDU_O1", *server_, "S3_R1"));
  EXPECT_FLOAT_EQ(LoadOnBoth(), 600.0f);
  // The current at 230 V is shared the same way.
  EXPECT_FLOAT_EQ(LoadOnBoth(0, 200), 600.0f / 230.0f);
}

TEST_F(TypeThreeLoadTest, AnUnconnectedPartnerCarriesNothing) {
  Add(Cord(*pdu1_, "PDU_O1", *server_, "S3_P1"));
  EXPECT_FLOAT_EQ(LoadOnBoth(), 300.0f);
  // The redundant input alone, without its primary among the inputs, counts.
  std::vector<CDeviceConnector*> redundant = {Connector(*server_, "S3_R1")};
  EXPECT_FLOAT_EQ(server_->GetDevice()->GetLoad(CBasicDevice::kPowerMode, redundant, 200), 300.0f);
}

TEST_F(DeviceTest, LoadsOfOtherTypesAreSharesOfTheInputs) {
  auto server = Make("S2");  // 500 W over five supplies
  std::vector<CDeviceConnector*> inputs;
  server->GetDevice()->GetConnectorsOfType(inputs, "POWER_IN");
  const CBasicDevice& device = *server->GetDevice();
  EXPECT_FLOAT_EQ(device.GetLoad(CBasicDevice::kPowerMode, {inputs[0], inputs[1]}, 200), 200.0f);
  EXPECT_FLOAT_EQ(device.GetLoad(CBasicDevice::kPowerMode, inputs, 200), 500.0f);
  // No current is given for 115 V.
  EXPECT_FLOAT_EQ(device.GetLoad(0, inputs, 100), 0.0f);
  EXPECT_FLOAT_EQ(device.GetLoad(CBasicDevice::kPowerMode, {}, 200), 0.0f);
}

TEST_F(DeviceTest, ANonPositiveInputCountGivesNoShareAndIsLogged) {
  auto server = Make("SN");  // 250 W, "n" 0
  std::vector<CDeviceConnector*> inputs = {Connector(*server, "SN_IN")};
  EXPECT_FLOAT_EQ(server->GetDevice()->GetLoad(CBasicDevice::kPowerMode, inputs, 200), 0.0f);
  EXPECT_TRUE(Logged(CLogFile::kWarning, "CBasicDevice::GetLoad input count 0 of SN is not positive; load 0"))
      << LogText();
}

TEST_F(DeviceTest, TurningMirrorsTheWidthCodeAndTurningBackRestoresTheCatalogPlace) {
  auto server = Make("S1");
  CDeviceConnector* inlet = Connector(*server, "S1_IN");
  server->SetBase(1);
  EXPECT_EQ(inlet->GetPositionCodes(), (SPositionCodes{2, 5, 3}));
  EXPECT_EQ(inlet->GetBaseCode(), 1);
  // W = height before the turn (43.2) - H (10.8); H = the old W (0).
  EXPECT_FLOAT_EQ(inlet->GetPositionW(), 32.4f);
  EXPECT_FLOAT_EQ(inlet->GetPositionH(), 0.0f);
  EXPECT_FLOAT_EQ(inlet->GetPositionD(), 350.0f);
  server->ResetBase();
  EXPECT_EQ(inlet->GetPositionCodes(), (SPositionCodes{2, 1, 3}));
  EXPECT_EQ(inlet->GetBaseCode(), 0);
  EXPECT_FLOAT_EQ(inlet->GetPositionW(), 0.0f);
  EXPECT_FLOAT_EQ(inlet->GetPositionH(), 10.8f);
}

TEST_F(DeviceTest, AssociatedCablesAreFoundByGidAndCountedDown) {
  auto server = Make("S1");
  CBasicDevice& device = *server->GetDevice();
  const CTPlugElement* included = device.FindCable("INC");
  ASSERT_NE(included, nullptr);
  EXPECT_EQ(device.FindCable("CORD2"), nullptr);  // a catalog cable, not one that comes with it
  EXPECT_EQ(device.GetAssociatedQuantity(included), 2);
  device.AdjustAssociatedQuantity(CBasicDevice::kTakeOne, included);
  EXPECT_EQ(device.GetAssociatedQuantity(included), 1);
  device.AdjustAssociatedQuantity(CBasicDevice::kReturnOne, included);
  device.AdjustAssociatedQuantity(5, included);
  EXPECT_EQ(device.GetAssociatedQuantity(included), 2);
  device.AdjustAssociatedQuantity(CBasicDevice::kTakeOne, CableRow("CORD2"));  // not associated: nothing
  EXPECT_EQ(device.GetAssociatedQuantity(CableRow("CORD2")), 0);
}

TEST_F(DeviceTest, FreeConnectorsAreTheirOwnCandidatesUnlessChosenOrTwins) {
  auto server = Make("S4");  // two inlets in the same place
  auto pairs = [&](const std::vector<std::unique_ptr<CConnectorPair>>* chosen) {
    std::vector<std::unique_ptr<CConnectorPair>> out;
    server->GetDevice()->GetConnectorPairs(1, out, chosen, "POWER_IN");
    std::vector<std::string> gids;
    for (const auto& p : out) {
      EXPECT_EQ(p->GetFirst(), p->GetSecond());
      EXPECT_TRUE(p->GetSegments().empty());
      gids.push_back(p->GetFirst()->GetGid());
    }
    return gids;
  };
  EXPECT_EQ(pairs(nullptr), (std::vector<std::string>{"S4_IN1", "S4_IN2"}));
  std::vector<std::unique_ptr<CConnectorPair>> chosen;
  chosen.push_back(std::make_unique<CConnectorPair>(Connector(*server, "S4_IN1")));
  // IN2 sits where the chosen IN1 sits, with the same types: its twin.
  EXPECT_TRUE(pairs(&chosen).empty());
  auto other = Make("S2");
  std::vector<std::unique_ptr<CConnectorPair>> elsewhere;
  elsewhere.push_back(std::make_unique<CConnectorPair>(Connector(*other, "S2_IN1")));
  EXPECT_EQ(pairs(&elsewhere).size(), 2u);
  // The same inlet of another server of the model sits on that server: no twin.
  auto twinServer = Make("S4");
  std::vector<std::unique_ptr<CConnectorPair>> sameModel;
  sameModel.push_back(std::make_unique<CConnectorPair>(Connector(*twinServer, "S4_IN1")));
  EXPECT_EQ(pairs(&sameModel), (std::vector<std::string>{"S4_IN1", "S4_IN2"}));
}

}  // namespace
