// Positions, distances and the order words of the rules: absolute places
// summed over the components above, centres and connector positions, the
// Manhattan distances, and the ten orderings and five picks with their ties
// (equal heights in reverse input order for "HIGHEST_TO_LOWEST" and so
// "HIGHEST", input order for the others), the filtered orderings that drop
// what lies on the wrong side, and an empty list. Faults caught: a tie broken
// the other way, a component on the wrong side kept, signed values where
// magnitudes are compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/configuration_helper.h"
#include "model/device_connector.h"
#include "search_fixture.h"

namespace {

using Helper = CConfigurationHelper;
using CList = std::vector<IComponent*>;

class Positions : public searchtest::CSearchCatalog {
 protected:
  /// A free switch (440 x 44.45 x 300 mm) whose centre lies at (x, y, z).
  IComponent* At(float x, float y, float z = 0.0f) {
    IComponent* c = Keep("SW");
    c->SetOffsetW(x - c->GetWidth() / 2.0f);
    c->SetOffsetH(y - c->GetHeight() / 2.0f);
    c->SetOffsetD(z - c->GetDepth() / 2.0f);
    return c;
  }
};

TEST_F(Positions, PlacesAddUpOverTheComponentsAbove) {
  AppendRack();
  IComponent* rack = AppendRack();
  IComponent* below = Mount(*rack, "EIASPACE", "SW");
  IComponent* server = Mount(*rack, "EIASPACE", "SRV");
  ASSERT_TRUE(below && server);
  // The second rack stands left of the first; its EIA space begins behind
  // the 58 mm pocket; the server is centred in its unit, one unit up.
  const float x = rack->GetOffsetW() + 58.0f + 21.3f;
  EXPECT_NEAR(Helper::GetAbsoluteX(server), x, 1e-3);
  EXPECT_NEAR(Helper::GetAbsoluteY(server), 44.45f, 1e-3);
  EXPECT_NEAR(Helper::GetAbsoluteZ(server), 0.0f, 1e-3);
  EXPECT_NEAR(Helper::GetCenterX(server), x + 220.0f, 1e-3);
  EXPECT_NEAR(Helper::GetCenterY(server), 44.45f + 22.225f, 1e-3);
  EXPECT_NEAR(Helper::GetCenterZ(server), 350.0f, 1e-3);
  // The rear inlet at the left edge, half a unit up, at the full depth.
  const SCablePoint inlet = Helper::GetConnectorPosition(*server, *server->FindConnector("SRV_IN1"));
  EXPECT_NEAR(inlet.x, x, 1e-3);
  EXPECT_NEAR(inlet.y, 44.45f + 22.225f, 1e-3);
  EXPECT_NEAR(inlet.z, 700.0f, 1e-3);
  EXPECT_EQ(Helper::GetAbsoluteX(nullptr), 0.0f);
  EXPECT_EQ(Helper::GetCenterY(nullptr), 0.0f);
}

TEST_F(Positions, DistancesAreManhattan) {
  IComponent* a = At(0.0f, 0.0f, 0.0f);
  IComponent* b = At(10.0f, -20.0f, 30.0f);
  EXPECT_FLOAT_EQ(Helper::GetCenterDistance(a, b), 60.0f);
  EXPECT_FLOAT_EQ(Helper::GetCenterDistance(b, a), 60.0f);
  EXPECT_FLOAT_EQ(Helper::GetDistanceToPoint(1.0f, 2.0f, 3.0f, a), 6.0f);
}

TEST_F(Positions, OrderWordsSortAndPickWithTheirTies) {
  // Centres (x, y) of the components, in input order; a reference when the
  // word orders relative to one; the input indices expected.
  struct SPoint {
    float x;
    float y;
  };
  const struct {
    const char* word;
    std::vector<SPoint> points;
    bool relative;
    SPoint reference;
    std::vector<int> expected;
  } cases[] = {
      {"HIGHEST_TO_LOWEST", {{0, 100}, {0, 300}, {0, 300}, {0, 200}}, false, {}, {2, 1, 3, 0}},
      {"LOWEST_TO_HIGHEST", {{0, 300}, {0, 100}, {0, 300}, {0, 200}}, false, {}, {1, 3, 0, 2}},
      {"LEFT_TO_RIGHT", {{50, 0}, {-20, 0}, {50, 0}, {10, 0}}, false, {}, {1, 3, 0, 2}},
      {"RIGHT_TO_LEFT", {{50, 0}, {-20, 0}, {50, 0}, {10, 0}}, false, {}, {0, 2, 3, 1}},
      {"CENTER_OUT", {{0, 0}, {100, 0}, {40, 0}, {60, 0}}, false, {}, {2, 3, 0, 1}},
      {"HIGHEST", {{0, 100}, {0, 300}, {0, 300}}, false, {}, {2}},
      {"LOWEST", {{0, 300}, {0, 100}, {0, 100}}, false, {}, {1}},
      {"RIGHT_MOST", {{5, 0}, {9, 0}, {9, 0}}, false, {}, {1}},
      {"LEFT_MOST", {{5, 0}, {1, 0}, {1, 0}}, false, {}, {1}},
      {"CENTRAL", {{0, 0}, {100, 0}, {40, 0}}, false, {}, {2}},
      {"CENTRAL", {}, false, {}, {}},
      {"CLOSEST", {{30, 0}, {-10, 0}, {10, 0}, {0, 30}}, true, {0, 0}, {1, 2, 0, 3}},
      {"CLOSEST_ABOVE", {{0, 400}, {0, 500}, {0, 700}, {0, 600}}, true, {0, 500}, {1, 3, 2}},
      {"CLOSEST_BELOW", {{0, 400}, {0, 500}, {0, 700}, {0, 300}}, true, {0, 500}, {1, 0, 3}},
      // Magnitudes along the width: in a suite x grows negative to the left.
      {"CLOSEST_LEFT", {{-50, 0}, {-300, 0}, {-100, 0}, {-200, 0}, {150, 0}}, true, {-100, 0}, {2, 4, 3, 1}},
      {"CLOSEST_RIGHT", {{-50, 0}, {-300, 0}, {-100, 0}, {20, 0}}, true, {-100, 0}, {2, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    CList list;
    for (const SPoint& p : c.points) list.push_back(At(p.x, p.y));
    const CList input = list;
    IComponent* reference = At(c.reference.x, c.reference.y);
    const bool known = c.relative ? Helper::OrderRelativeTo(c.word, list, reference)
                                  : Helper::OrderByKeyword(c.word, list);
    EXPECT_TRUE(known);
    CList expected;
    for (int i : c.expected) expected.push_back(input[static_cast<std::size_t>(i)]);
    EXPECT_EQ(list, expected);
  }
}

TEST_F(Positions, PicksTakeTheHeadAndUnknownWordsChangeNothing) {
  CList list{At(0, 100), At(0, 300), At(0, 300)};
  const CList input = list;
  EXPECT_EQ(Helper::PopMaxCenterY(list), input[2]);
  EXPECT_EQ(list, (CList{input[1], input[0]}));
  CList empty;
  EXPECT_EQ(Helper::PopNearestToCentroid(empty), nullptr);
  EXPECT_TRUE(empty.empty());
  list = input;
  EXPECT_FALSE(Helper::OrderByKeyword("CLOSEST", list));
  EXPECT_FALSE(Helper::OrderRelativeTo("HIGHEST", list, input[0]));
  EXPECT_FALSE(Helper::OrderByKeyword("highest", list));
  EXPECT_EQ(list, input);
}

}  // namespace
