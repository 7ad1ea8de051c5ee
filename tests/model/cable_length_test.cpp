// The cable-length estimate: the shortest of the four side routes through
// the components and racks with the forward extensions, the distances
// between racks and to the cable channel from the rack preferences (the same
// rack adds none), the straight route of a "cblrtyp" 1 cable inside one EIA
// space, the strict comparison with the cables' total length, dropping the
// candidates that do not fit, taking apart connections that no longer fit,
// records the estimate cannot place, and a route the catalog cannot describe.
// Lengths below are worked out by hand from the fixture's sizes: racks stand
// 600.075 mm apart (81 drawing units), a rack's EIA space begins 58 mm from
// its left edge behind the side pocket, and a 440 mm server sits 21.3 mm into
// its 482.6 mm rack unit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/status_codes.h"
#include "model/cable_length_calc.h"
#include "model/connection_info.h"
#include "model/device_connector.h"
#include "search_fixture.h"

namespace {

class CableLength : public searchtest::CSearchCatalog {
 protected:
  void SetUp() override {
    CSearchCatalog::SetUp();
    for (int i = 0; i < 4; ++i) racks_.push_back(AppendRack());
    // The racks' preferences are in; the distances are the test's.
    SetDistances(0.0f, 0.0f);
  }
  void SetDistances(float racks, float channel) {
    Preferences().SetMeasureUnit(CRackPreferences::kMillimetres);
    Preferences().SetDistanceRacks(racks);
    Preferences().SetDistanceFloor(channel);
  }
  double Required(const CConnectionInfo& record) const {
    return configuration_->GetCableLengthCalc()->GetRequiredLength(record);
  }
  std::vector<IComponent*> racks_;
};

// A server in the lowest unit and a switch above it, front port to front
// port: both routes leave on the left side (241.3 + 21.3 mm), 44.45 mm apart
// in height, with the 30 + 20 mm forward extensions.
constexpr double kFrontRouteInOneRack = 241.3 + 21.3 + 44.45 + 50.0;

TEST_F(CableLength, RoutesAddRackAndChannelDistancesOnlyBetweenRacks) {
  IComponent* server = Mount(*racks_[0], "EIASPACE", "SRV");
  IComponent* near = Mount(*racks_[0], "EIASPACE", "SW");
  IComponent* far = Mount(*racks_[3], "EIASPACE", "SW");
  ASSERT_TRUE(server && near && far);
  const auto inRack = Record(*server, "SRV_FRONT", *near, "SW_P1", "ETH3", "NETWORK_CONNECTION");
  // To the far switch in the lowest unit of rack 3 the shortest route leaves
  // the server on the left and the switch on the right (440 + 21.3 mm):
  // 1317.625 mm lie between where the two leave their EIA spaces.
  const auto across = Record(*server, "SRV_FRONT", *far, "SW_P1", "ETH3", "NETWORK_CONNECTION");
  const double route = 241.3 + 461.3 + 1317.625 + 50.0;

  EXPECT_NEAR(Required(*inRack), kFrontRouteInOneRack, 0.01);
  EXPECT_NEAR(Required(*across), route, 0.01);
  SetDistances(600.0f, 500.0f);
  EXPECT_NEAR(Required(*inRack), kFrontRouteInOneRack, 0.01) << "no rack terms inside one rack";
  EXPECT_NEAR(Required(*across), route + 3 * 600.0 + 2 * 500.0, 0.01);
  // Distances kept in centimetres and marked not applicable still count.
  Preferences().SetMeasureUnit(CRackPreferences::kCentimetres);
  Preferences().SetDistanceRacks(-61.0f);  // 60 cm
  Preferences().SetDistanceFloor(50.0f);
  EXPECT_NEAR(Required(*across), route + 3 * 600.0 + 2 * 500.0, 0.05);
}

TEST_F(CableLength, AStraightCableInsideOneSpaceTakesTheManhattanDistance) {
  IComponent* server = Mount(*racks_[0], "EIASPACE", "SRV");
  IComponent* sw = Mount(*racks_[0], "EIASPACE", "SW");
  IComponent* pdu = Mount(*racks_[0], "SIDE_COMP", "PDU");
  ASSERT_TRUE(server && sw && pdu);
  SetDistances(600.0f, 500.0f);
  // Front port in the middle of the server (x 220) to the switch's first
  // port at its left edge one unit up: 220 + 44.45, and the extensions.
  EXPECT_NEAR(Required(*Record(*server, "SRV_FRONT", *sw, "SW_P1", "JMP")), 220.0 + 44.45 + 50.0, 0.01);
  // Between two ports of one component no extension is passed: rear to front.
  EXPECT_NEAR(Required(*Record(*server, "SRV_ETH", *server, "SRV_FRONT", "JMP")), 700.0, 0.01);
  // Any other cable takes the route, and so does a jumper out of the space.
  EXPECT_NEAR(Required(*Record(*server, "SRV_FRONT", *sw, "SW_P1", "ETH3")), kFrontRouteInOneRack, 0.01);
  // Out of its space the jumper is routed like any cable.
  EXPECT_NEAR(Required(*Record(*server, "SRV_ETH", *pdu, "PDU_O1", "JMP")),
              Required(*Record(*server, "SRV_ETH", *pdu, "PDU_O1", "ETH3")), 1e-9);
}

TEST_F(CableLength, ARecordFitsOnlyWhenItsCablesAreStrictlyLonger) {
  const struct {
    double required;
    double total;
    bool fits;
  } cases[] = {{2000.0, 2.0, false}, {1999.0, 2.0, true}, {0.0, 0.0, false}, {2001.0, 2.0, false}, {0.0, 0.5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.required << " mm against " << c.total << " m");
    EXPECT_EQ(CCableLengthCalc::LengthFits(c.required, c.total), c.fits);
  }
  IComponent* server = Mount(*racks_[0], "EIASPACE", "SRV");
  IComponent* server2 = Mount(*racks_[0], "EIASPACE", "SRV");
  ASSERT_TRUE(server && server2);
  const CCableLengthCalc& calc = *configuration_->GetCableLengthCalc();
  // A cord of no length never fits, not even between two ports of one server.
  EXPECT_FALSE(calc.Fits(*Record(*server, "SRV_ETH", *server, "SRV_FRONT", "CORD0")));
  EXPECT_TRUE(calc.Fits(*Record(*server, "SRV_ETH", *server2, "SRV_ETH", "ETH3")));
  // Nor does it for a record whose ends the estimate cannot place (0 mm).
  CConnectionInfo empty;
  EXPECT_EQ(calc.GetRequiredLength(empty), 0.0);
  EXPECT_FALSE(calc.Fits(empty));
}

TEST_F(CableLength, ARouteTheCatalogCannotDescribeIsNotKnownToFit) {
  IComponent* server = Mount(*racks_[0], "EIASPACE", "ARM");
  IComponent* sw = Mount(*racks_[0], "EIASPACE", "SW");
  ASSERT_TRUE(server && sw);
  EXPECT_FALSE(configuration_->GetCableLengthCalc()->Fits(*Record(*server, "SRV_FRONT", *sw, "SW_P1", "ETH3")));
  // Checking every connection goes on past it.
  ASSERT_TRUE(Link(*server, "SRV_ETH", *sw, "SW_P2", "ETH3"));
  ASSERT_TRUE(Link(*sw, "SW_P3", *sw, "SW_P4", "ETH3"));
  EXPECT_EQ(configuration_->RemoveUnfitConnections(), status::kCablesNoLongerFit);
  ASSERT_EQ(configuration_->GetConnections().size(), 1u);
  EXPECT_EQ(configuration_->GetConnections().front()->GetComponent(1), sw);
}

TEST_F(CableLength, CandidatesThatDoNotFitAreDroppedInOrder) {
  IComponent* server = Mount(*racks_[0], "EIASPACE", "SRV");
  IComponent* sw = Mount(*racks_[0], "EIASPACE", "SW");
  IComponent* far = Mount(*racks_[3], "EIASPACE", "SW");
  ASSERT_TRUE(server && sw && far);
  SetDistances(600.0f, 500.0f);
  std::vector<std::unique_ptr<CConnectionInfo>> candidates;
  candidates.push_back(Record(*server, "SRV_FRONT", *sw, "SW_P1", "JMP"));   // 314 mm of 0.5 m
  candidates.push_back(Record(*server, "SRV_FRONT", *sw, "SW_P2", "CORD0"));  // no length
  candidates.push_back(Record(*server, "SRV_FRONT", *far, "SW_P1", "ETH3"));  // 4.87 m of 3 m
  candidates.push_back(Record(*server, "SRV_ETH", *sw, "SW_P3", "ETH3"));
  const CConnectionInfo* first = candidates[0].get();
  const CConnectionInfo* last = candidates[3].get();
  configuration_->GetCableLengthCalc()->RemoveUnfitCandidates(candidates);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].get(), first);
  EXPECT_EQ(candidates[1].get(), last);
}

TEST_F(CableLength, ConnectionsThatNoLongerFitAreTakenApart) {
  IComponent* server = Mount(*racks_[0], "EIASPACE", "SRV");
  IComponent* sw = Mount(*racks_[0], "EIASPACE", "SW");
  IComponent* far = Mount(*racks_[3], "EIASPACE", "SW");
  ASSERT_TRUE(server && sw && far);
  ASSERT_TRUE(Link(*server, "SRV_FRONT", *far, "SW_P1", "ETH3"));  // 2.1 m of 3 m
  ASSERT_TRUE(Link(*server, "SRV_ETH", *sw, "SW_P1", "ETH3"));
  EXPECT_EQ(configuration_->RemoveUnfitConnections(), 0);
  SetDistances(600.0f, 500.0f);
  EXPECT_EQ(configuration_->RemoveUnfitConnections(), status::kCablesNoLongerFit);
  ASSERT_EQ(configuration_->GetConnections().size(), 1u);
  EXPECT_EQ(configuration_->GetConnections().front()->GetComponent(2), sw);
}

TEST_F(CableLength, EndsOutsideRacksGetADefinedLength) {
  // Standing nowhere: no rack terms, the route of the components alone.
  IComponent* server = Keep("SRV");
  IComponent* sw = Keep("SW");
  sw->SetOffsetH(100.0f);
  SetDistances(600.0f, 500.0f);
  // Both leave on the left: the server's port lies 220 mm in, the switch's
  // at its edge, 100 mm higher.
  EXPECT_NEAR(Required(*Record(*server, "SRV_FRONT", *sw, "SW_P1", "ETH3")), 220.0 + 100.0 + 50.0, 0.01);
  // The jumper has no space to share: it takes the route too.
  EXPECT_NEAR(Required(*Record(*server, "SRV_FRONT", *sw, "SW_P1", "JMP")), 220.0 + 100.0 + 50.0, 0.01);
  // A port without position codes sits at its component's corner, and is no
  // front port: the routes leave by the rear (the 88.9 mm server's half
  // height and 700 mm depth, the switch's 300 mm), 77.775 mm and 400 mm
  // apart, with the switch's 20 mm extension.
  IComponent* bare = Keep("MID");
  EXPECT_NEAR(Required(*Record(*bare, "BARE_ETH", *sw, "SW_P1", "ETH3")),
              44.45 + 700.0 + 300.0 + 77.775 + 400.0 + 20.0, 0.01);
}

}  // namespace
