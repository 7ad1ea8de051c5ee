// Mounting spaces: where a component goes (a run of height boxes within 0.2 mm,
// columns and depth slots aligned across the boxes), the EIA limit and EIA
// ranges, name restrictions, unlimited and useless capacities, the offsets and
// drawn size a placement sets, position labels, ranges and table labels,
// reservations, the space under a point and rows of free spaces. Faults
// caught: a 2U component recorded only in its upper slots when a column fails
// (so another component could overlap it), a retry that lost the EIA limit,
// drawn widths that count each column once per unit, the fortieth unit
// unreachable by its EIA position.
#include "model/space_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/status_codes.h"
#include "model/units.h"
#include "model_fixture.h"

namespace {

using modeltest::CValues;
using modeltest::Row;
using modeltest::SDepth;
using modeltest::SHeight;
using modeltest::SpaceRow;
using modeltest::SWidth;

// 42 boxes of one rack unit, labelled with their number.
std::string Rack42() {
  std::vector<SHeight> heights;
  for (int u = 1; u <= 42; ++u) {
    char gid[8];
    std::snprintf(gid, sizeof gid, "U%02d", u);
    heights.push_back({44.45f, {{482.6f, {{1000.0f, gid, "EIA_SPACE", std::to_string(u)}}}}});
  }
  return SpaceRow("ES_U42", heights);
}

// Two units of two half-width columns with a front and a rear slot each.
std::string Chassis() {
  std::vector<SHeight> heights;
  for (int u = 0; u < 2; ++u) {
    std::vector<SWidth> widths;
    for (int col = 0; col < 2; ++col) {
      const std::string bay = "B" + std::to_string(u * 2 + col + 1);
      widths.push_back({241.3f, {{350.0f, bay + "F", "NODE_BAY", bay + "F"}, {350.0f, bay + "R", "NODE_BAY", bay + "R"}}});
    }
    heights.push_back({44.45f, widths});
  }
  return SpaceRow("ES_CH", heights);
}

// An 8 x 8 grid of 20 mm cells labelled 1 to 64 row by row from the bottom.
std::string Grid() {
  std::vector<SHeight> heights;
  for (int r = 0; r < 8; ++r) {
    std::vector<SWidth> widths;
    for (int c = 0; c < 8; ++c) {
      const std::string n = std::to_string(r * 8 + c + 1);
      widths.push_back({20.0f, {{100.0f, "G" + n, "GRID_CELL", n}}});
    }
    heights.push_back({20.0f, widths});
  }
  return SpaceRow("ES_GRID", heights);
}

class SpaceListTest : public modeltest::CSmallCatalog {
 protected:
  void SetUp() override {
    CSmallCatalog::SetUp();
    STables t;
    t.families = {"EIASPACE"};
    t.spaceFamilies = {"EIA_SPACE", "NODE_BAY", "GRID_CELL", "POCKET_LEFT"};
    t.spaces = {Rack42(), Chassis(), Grid(),
                SpaceRow("ES_POCKET", {{1800.0f, {{58.0f, {{150.0f, "P3", "POCKET_LEFT", "3"}}}}}}),
                SpaceRow("ES_ENDLESS", {{-1.0f, {{-1.0f, {{-1.0f, "ANY", "EIA_SPACE", "any"}}}}}}),
                SpaceRow("ES_ZERO", {{0.0f, {{0.0f, {{0.0f, "NONE", "EIA_SPACE", "none"}}}}}}),
                SpaceRow("ES_NEGATIVE", {{-5.0f, {{482.6f, {{1000.0f, "NEG", "EIA_SPACE", "neg"}}}}}})};
    const auto box = [](const char* gid, const char* space, const char* h, const char* w, const char* d,
                        std::vector<std::string> families = {}) {
      return Row({{"gid", gid}, {"h", h}, {"w", w}, {"d", d}, {"wght", "10"}, {"wghtcap", "1000"}},
                 {{"fam", std::move(families)}, {"espcs", {space}}});
    };
    t.containers = {box("RACK", "ES_U42", "1866.9", "482.6", "1000", {"EIASPACE"}),
                    box("CHASSIS", "ES_CH", "88.9", "482.6", "700"), box("GRID", "ES_GRID", "160", "160", "100"),
                    box("POCKET", "ES_POCKET", "1800", "58", "150"), box("BIN", "ES_ENDLESS", "10", "10", "10"),
                    box("ZERO", "ES_ZERO", "10", "10", "10"), box("NEGATIVE", "ES_NEGATIVE", "10", "10", "10")};
    const auto part = [](const char* gid, const char* h, const char* w, const char* d, CValues more = {}) {
      CValues v{{"gid", gid}, {"h", h}, {"w", w}, {"d", d}, {"wght", "1"}};
      v.insert(v.end(), more.begin(), more.end());
      return Row(v);
    };
    t.components = {part("U1", "43.2", "482.6", "700"),           part("H89_0", "89.0", "482.6", "700"),
                    part("H89_2", "89.2", "482.6", "700"),        part("H88_0", "88.0", "482.6", "700"),
                    part("U3", "133.35", "482.6", "700"),         part("AT10", "133.35", "482.6", "700", {{"eiadpos", "10"}}),
                    part("AT40", "133.35", "482.6", "700", {{"eiadpos", "40"}}),
                    part("FROM10", "43.2", "482.6", "700", {{"eialpos", "10"}}),
                    part("DEEP", "43.2", "440", "600", {{"plcmtadj", "25"}}), part("NODE", "43.2", "215", "340"),
                    part("NODE2U", "87.1", "215", "690"), part("CELLS8", "80", "40", "100"),
                    part("CELLS16", "80", "80", "100"),  part("STRIP", "1730", "56", "52")};
    Load(t);
  }

  /// A container laid out at its own corner, as an area would place it.
  std::unique_ptr<IComponent> Holder(const char* gid) {
    auto holder = Make(gid);
    holder->MoveTo(0, holder->GetPixelHeight());
    return holder;
  }
  /// Places a new component; the placed one (owned by the holder) or null.
  IComponent* Place(IComponent& holder, const char* gid, const CNameList& names = {}, float low = 0.0f,
                    float high = 0.0f, bool range = false) {
    auto c = Make(gid);
    const int result = holder.AddChild(c.get(), names, low, high, range);
    last_ = result;
    return result == status::kPlaced ? c.release() : nullptr;
  }
  /// The labels of the nodes that hold the component.
  static std::vector<std::string> Holders(const IComponent& holder, const IComponent* c) {
    std::vector<CSpaceNode*> nodes;
    holder.CollectSpacesOf(c, nodes);
    std::vector<std::string> labels;
    for (const CSpaceNode* n : nodes) labels.push_back(n->GetLabel());
    return labels;
  }

  int last_ = 0;
};

TEST_F(SpaceListTest, HeightRunsStopWithinAFifthOfAMillimetre) {
  struct Case {
    const char* gid;
    std::vector<std::string> holders;
  };
  const Case cases[] = {
      {"U1", {"1"}},
      {"H89_0", {"1", "2"}},       // 0.1 mm short of two units: within the tolerance
      {"H89_2", {"1", "2", "3"}},  // 0.3 mm over: a third unit
      {"H88_0", {"1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gid);
    auto rack = Holder("RACK");
    IComponent* placed = Place(*rack, c.gid);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Holders(*rack, placed), c.holders);
    EXPECT_FLOAT_EQ(placed->GetOffsetH(), 0.0f);
    EXPECT_EQ(placed->GetDrawHeight(), model::Px(44.45f * static_cast<float>(c.holders.size())));
    // Each column counts once, however many units the component spans.
    EXPECT_EQ(placed->GetDrawWidth(), 65);
  }
}

TEST_F(SpaceListTest, ARunRestartsAfterATakenUnit) {
  auto rack = Holder("RACK");
  ASSERT_NE(Place(*rack, "U1", {"U02"}), nullptr);
  IComponent* two = Place(*rack, "H88_0");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(Holders(*rack, two), (std::vector<std::string>{"3", "4"}));
  EXPECT_FLOAT_EQ(two->GetOffsetH(), 88.9f);
  EXPECT_FLOAT_EQ(two->GetPositionH(), 88.9f);
  IComponent* one = Place(*rack, "U1");
  EXPECT_EQ(Holders(*rack, one), (std::vector<std::string>{"1"}));
  // Drawn at the rack's corner plus its own offset: U3 and U4 from the bottom.
  EXPECT_EQ(two->GetRect(), (model::CRect{0, 252 - 24, 65, 252 - 12}));
}

TEST_F(SpaceListTest, TheEiaLimitTakesTheUnitsAtTheComponentsEiaPosition) {
  struct Case {
    const char* gid;
    std::vector<std::string> holders;
  };
  const Case cases[] = {
      {"AT10", {"10", "11", "12"}},
      {"AT40", {"40", "41", "42"}},  // the running sums reach 1778 exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gid);
    auto rack = Holder("RACK");
    const CNameList names{"EIA_LIMIT"};
    IComponent* placed = Place(*rack, c.gid, names);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Holders(*rack, placed), c.holders);
    EXPECT_EQ(names, CNameList{"EIA_LIMIT"});  // the caller's list is left as it was
  }
  // The second one at the same position finds it taken; the retry with the
  // same list still asks for the limit, so it does not slip elsewhere.
  auto rack = Holder("RACK");
  const CNameList names{"EIA_LIMIT"};
  ASSERT_NE(Place(*rack, "AT10", names), nullptr);
  EXPECT_EQ(Place(*rack, "AT10", names), nullptr);
  EXPECT_EQ(last_, status::kDoesNotFit);
  EXPECT_EQ(Place(*rack, "AT10", names), nullptr);
  EXPECT_EQ(rack->GetObjectList().size(), 1u);
}

TEST_F(SpaceListTest, EiaRangesLimitTheCandidateUnits) {
  auto rack = Holder("RACK");
  IComponent* ranged = Place(*rack, "U1", {}, 5.0f, 8.0f, true);
  ASSERT_NE(ranged, nullptr);
  EXPECT_EQ(Holders(*rack, ranged), (std::vector<std::string>{"5"}));
  // A range below the component's lowest EIA position offers no unit.
  EXPECT_EQ(Place(*rack, "FROM10", {}, 5.0f, 8.0f, true), nullptr);
  EXPECT_EQ(last_, status::kDoesNotFit);
  IComponent* high = Place(*rack, "FROM10", {}, 10.0f, 12.0f, true);
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(Holders(*rack, high), (std::vector<std::string>{"10"}));
}

TEST_F(SpaceListTest, NamesRestrictTheSlots) {
  struct Case {
    const char* label;
    CNameList names;
    std::vector<std::string> holders;  // empty: refused
  };
  const Case cases[] = {
      {"no names: the first unit", {}, {"1"}},
      {"a slot's own name", {"U07"}, {"7"}},
      {"a family name", {"EIA_SPACE"}, {"1"}},
      {"one of several", {"NOPE", "U09"}, {"9"}},
      {"a name no slot answers to", {"NOPE"}, {}},
      {"names compare exactly", {"u07"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto rack = Holder("RACK");
    IComponent* placed = Place(*rack, "U1", c.names);
    if (c.holders.empty()) {
      EXPECT_EQ(placed, nullptr);
      EXPECT_EQ(last_, status::kDoesNotFit);
    } else {
      ASSERT_NE(placed, nullptr);
      EXPECT_EQ(Holders(*rack, placed), c.holders);
    }
  }
}

TEST_F(SpaceListTest, DepthsAndPlacementAdjustment) {
  auto rack = Holder("RACK");
  IComponent* deep = Place(*rack, "DEEP");
  ASSERT_NE(deep, nullptr);
  EXPECT_FLOAT_EQ(deep->GetOffsetD(), 25.0f);  // the rack's space is an EIA space
  EXPECT_FLOAT_EQ(deep->GetOffsetW(), (482.6f - 440.0f) / 2.0f);  // centred in its column
  EXPECT_FLOAT_EQ(deep->GetPositionW(), 0.0f);
}

TEST_F(SpaceListTest, UnlimitedAndUselessCapacities) {
  auto bin = Holder("BIN");
  IComponent* strip = Place(*bin, "STRIP");  // an unlimited slot takes any size by itself
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(Holders(*bin, strip), (std::vector<std::string>{"any"}));
  EXPECT_EQ(Place(*bin, "U3"), nullptr);  // but only one occupant
  for (const char* gid : {"ZERO", "NEGATIVE"}) {
    SCOPED_TRACE(gid);
    auto holder = Holder(gid);
    EXPECT_EQ(Place(*holder, "U1"), nullptr);
    EXPECT_EQ(last_, status::kDoesNotFit);
  }
}

TEST_F(SpaceListTest, AMultiUnitComponentIsRecordedInEverySlotItTakes) {
  auto chassis = Holder("CHASSIS");
  IComponent* upper = Place(*chassis, "NODE", {"B3F"});  // the left column of the upper unit
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(Holders(*chassis, upper), (std::vector<std::string>{"B3F"}));
  // The long 2U node starts in the left column, finds it taken one unit up and
  // moves right there; what it took in the lower unit stays recorded.
  IComponent* tall = Place(*chassis, "NODE2U");
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(Holders(*chassis, tall), (std::vector<std::string>{"B1F", "B1R", "B4F", "B4R"}));
  IComponent* next = Place(*chassis, "NODE");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Holders(*chassis, next), (std::vector<std::string>{"B2F"}));
  EXPECT_NE(Place(*chassis, "NODE"), nullptr);  // B2R
  EXPECT_NE(Place(*chassis, "NODE"), nullptr);  // B3R
  EXPECT_EQ(Place(*chassis, "NODE"), nullptr);  // nothing is free any more
}

TEST_F(SpaceListTest, PositionTextsOfTheHolders) {
  auto rack = Holder("RACK");
  IComponent* three = Place(*rack, "U3", {"U12", "U13", "U14"});
  ASSERT_NE(three, nullptr);
  const CSpaceList& spaces = *rack->GetSpaceList();
  EXPECT_EQ(spaces.GetPositionRange(three), "12-14");
  EXPECT_EQ(spaces.GetPositionLabel(three), "12");
  auto pocket = Holder("POCKET");
  IComponent* strip = Place(*pocket, "STRIP");
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(pocket->GetSpaceList()->GetPositionRange(strip), "3\\Side L");
  auto loose = Make("U1");
  EXPECT_EQ(spaces.GetPositionRange(loose.get()), "");
  EXPECT_EQ(spaces.GetPositionLabel(loose.get()), "");
}

TEST_F(SpaceListTest, TableLabelsNameCellBlocks) {
  const auto cells = [](std::initializer_list<int> numbers) {
    CNameList names;
    for (int n : numbers) names.push_back("G" + std::to_string(n));
    return names;
  };
  struct Case {
    const char* label;
    const char* gid;
    CNameList names;
    const char* text;
  };
  const Case cases[] = {
      {"first row of the 8-cell table", "CELLS8", cells({4, 5, 12, 13, 20, 21, 28, 29}), "1"},
      {"fourth row of the 8-cell table", "CELLS8", cells({37, 38, 45, 46, 53, 54, 61, 62}), "2"},
      {"8 cells that match no row", "CELLS8", cells({1, 2, 9, 10, 17, 18, 25, 26}), ""},
      {"16 cells of the table's first row", "CELLS16",
       cells({3, 4, 5, 6, 11, 12, 13, 14, 19, 20, 21, 22, 27, 28, 29, 30}), "1"},
      {"16 cells of its last row", "CELLS16",
       cells({33, 34, 35, 36, 41, 42, 43, 44, 49, 50, 51, 52, 57, 58, 59, 60}), "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto grid = Holder("GRID");
    IComponent* placed = Place(*grid, c.gid, c.names);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(grid->GetSpaceList()->GetTablePositionLabel(placed), c.text);
  }
  auto grid = Holder("GRID");
  IComponent* four = Place(*grid, "U1");  // any count but 8 and 16 has no table
  EXPECT_EQ(grid->GetSpaceList()->GetTablePositionLabel(four), "");
}

TEST_F(SpaceListTest, SpacesUnderAPoint) {
  auto rack = Holder("RACK");
  const CSpaceList& spaces = *rack->GetSpaceList();
  // Rack unit 5 lies between y 222 and 228 (the rack stands from 0 to 252).
  ASSERT_NE(spaces.SpaceFromPoint(10, 225), nullptr);
  EXPECT_EQ(spaces.SpaceFromPoint(10, 225)->GetLabel(), "5");
  EXPECT_EQ(spaces.SpaceFromPoint(10, 228)->GetLabel(), "4");  // a shared edge belongs to the lower box
  EXPECT_EQ(spaces.SpaceFromPoint(10, 300), nullptr);
  EXPECT_EQ(rack->GetSpaceRectAt(10, 225), (model::CRect{0, 222, 65, 228}));
  EXPECT_EQ(rack->GetSpaceRectAt(10, 300), rack->GetRect());
  // Beside every column the height box itself answers.
  EXPECT_EQ(spaces.SpaceFromPoint(80, 225)->GetKind(), CSpaceNode::kHeightBox);
}

TEST_F(SpaceListTest, ReservationsAtAPoint) {
  auto rack = Holder("RACK");
  ASSERT_NE(Place(*rack, "U1", {"U05"}), nullptr);
  ASSERT_NE(Place(*rack, "U1", {"U01"}), nullptr);
  // The point's slot is taken though occupied, with every free slot that
  // answers to the same name (tried from its last name: its own, then its family).
  rack->ReserveLocation(10, 225);
  std::vector<CSpaceNode*> reserved;
  rack->GetReservedSpaces(reserved);
  EXPECT_EQ(reserved.size(), 41u);
  EXPECT_EQ(reserved.front()->GetLabel(), "5 - RESERVED");
  const CSpaceList& spaces = *rack->GetSpaceList();
  EXPECT_TRUE(spaces.FindByName("U01")->IsAvailable() == false);
  EXPECT_EQ(spaces.FindByName("U01")->GetLabel(), "1");  // occupied, not reserved
  EXPECT_EQ(Place(*rack, "U1"), nullptr);                // nothing free any more
  rack->ReserveLocation(10, 225);                        // twice: the label carries it twice
  EXPECT_EQ(spaces.FindByName("U05")->GetLabel(), "5 - RESERVED - RESERVED");
  rack->FreeLocation(10, 225);
  reserved.clear();
  rack->GetReservedSpaces(reserved);
  EXPECT_TRUE(reserved.empty());
  EXPECT_EQ(spaces.FindByName("U05")->GetLabel(), "5");
  EXPECT_NE(Place(*rack, "U1"), nullptr);
  // A slot of its own kind is reserved alone; a reserved location read back by name.
  auto pocket = Holder("POCKET");
  pocket->ReserveLocation(3, 100);
  reserved.clear();
  pocket->GetReservedSpaces(reserved);
  EXPECT_EQ(reserved.size(), 1u);
  auto other = Holder("RACK");
  other->ReserveSpaceByName("U40");
  other->ReserveSpaceByName("NO_SUCH_SLOT");
  reserved.clear();
  other->GetReservedSpaces(reserved);
  ASSERT_EQ(reserved.size(), 1u);
  EXPECT_EQ(reserved.front()->GetLabel(), "40 - RESERVED");
  other->ReserveLocation(10, 1000);  // outside every box: nothing
  EXPECT_EQ(other->GetSpaceList()->GetReservedSpaces().size(), 1u);
}

TEST_F(SpaceListTest, AFullListTakesAgainWhateverFreesASlot) {
  // Full first, then one slot freed each way: a full list refuses without a
  // search, so a count of free slots that misses a change shows here.
  struct Case {
    const char* label;
    void (*free)(IComponent& rack, IComponent* placed);
  };
  const Case cases[] = {
      {"removed", [](IComponent&, IComponent* placed) { delete placed; }},
      {"detached", [](IComponent&, IComponent* placed) { placed->Detach(); }},
      {"unreserved", [](IComponent& rack, IComponent*) { rack.FreeLocation(10, 225); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto rack = Holder("RACK");
    IComponent* top = nullptr;
    for (int u = 1; u <= 42; ++u) {
      if (u == 5) continue;
      top = Place(*rack, "U1", {"U" + std::string(u < 10 ? "0" : "") + std::to_string(u)});
      ASSERT_NE(top, nullptr) << u;
    }
    rack->ReserveLocation(10, 225);  // unit 5, the only free one
    EXPECT_EQ(Place(*rack, "U1"), nullptr);
    c.free(*rack, top);
    IComponent* again = Place(*rack, "U1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Place(*rack, "U1"), nullptr);
    if (std::string(c.label) == "detached") delete top;
  }
}

TEST_F(SpaceListTest, FreeUnitsTooFewTogetherRefuseUntilAChangeFreesMore) {
  // Every unit taken but 5 (reserved) and 6: a 2U part is refused without a
  // search, a 1U part is not. A tally of the free height that misses a change
  // that frees units keeps refusing the 2U part after it.
  struct Case {
    const char* label;
    void (*free)(IComponent& rack, IComponent* seventh);
  };
  const Case cases[] = {
      {"removed", [](IComponent&, IComponent* seventh) { delete seventh; }},
      {"detached", [](IComponent&, IComponent* seventh) { seventh->Detach(); }},
      {"unreserved", [](IComponent& rack, IComponent*) { rack.FreeLocation(10, 225); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto rack = Holder("RACK");
    IComponent* sixth = nullptr;
    IComponent* seventh = nullptr;
    for (int u = 1; u <= 42; ++u) {
      if (u == 5) continue;
      IComponent* placed = Place(*rack, "U1", {"U" + std::string(u < 10 ? "0" : "") + std::to_string(u)});
      ASSERT_NE(placed, nullptr) << u;
      if (u == 6) sixth = placed;
      if (u == 7) seventh = placed;
    }
    rack->ReserveLocation(10, 225);  // reserves every free unit: only 5
    delete sixth;
    const auto twoUnits = Make("H89_0");
    const auto oneUnit = Make("U1");
    EXPECT_TRUE(rack->RefusesAtOnce(*twoUnits, {}));
    EXPECT_FALSE(rack->RefusesAtOnce(*oneUnit, {}));
    EXPECT_EQ(Place(*rack, "H89_0"), nullptr);
    c.free(*rack, seventh);
    EXPECT_FALSE(rack->RefusesAtOnce(*twoUnits, {}));
    EXPECT_NE(Place(*rack, "H89_0"), nullptr);
    if (std::string(c.label) == "detached") delete seventh;
  }
  // Turned, the boxes count at their turned sizes.
  auto rack = Holder("RACK");
  for (int u = 1; u <= 40; ++u) ASSERT_NE(Place(*rack, "U1"), nullptr) << u;
  rack->SetBase(2);
  const CSpaceList& spaces = *rack->GetSpaceList();
  double free = 0.0;
  for (const auto& box : spaces.GetSpaces())
    if (box->IsAvailable() && box->HasFreeItem()) free += box->GetCapacity();
  ASSERT_GT(free, 900.0);  // two boxes as wide as the rack
  EXPECT_TRUE(spaces.MayHold(static_cast<float>(free)));
  EXPECT_FALSE(spaces.MayHold(static_cast<float>(free) + 10.0f));
}

TEST_F(SpaceListTest, RowsOfFreeSlotsLevelWithEachOther) {
  auto chassis = Holder("CHASSIS");
  std::vector<CSpaceNode*> rows;
  chassis->CollectSpaceRows(rows);
  const auto& boxes = chassis->GetSpaceList()->GetSpaces();
  EXPECT_EQ(rows, (std::vector<CSpaceNode*>{boxes[0].get(), boxes[0].get(), boxes[0].get(), boxes[1].get(),
                                            boxes[1].get(), boxes[1].get()}));
  for (const char* bay : {"B1F", "B2F"}) ASSERT_NE(Place(*chassis, "NODE", {bay}), nullptr);
  rows.clear();
  chassis->CollectSpaceRows(rows);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), boxes[0].get()), 2);  // the free rear slots of unit 1
  EXPECT_EQ(std::count(rows.begin(), rows.end(), boxes[1].get()), 3);
}

}  // namespace

// Where a layout at the corner (x, y) puts every node of the list, boxes
// first, then their columns, then their slots: height boxes at the running
// sum of the capacities below them, columns side by side, each slot the cell
// of its column and box. The sizes are those the nodes were built with.
struct SNodeSizes {
  std::vector<int> heights;  // per height box
  std::vector<int> widths;   // per column, box by box
};

SNodeSizes BuiltSizes(const CSpaceList& list) {
  SNodeSizes sizes;
  for (const auto& box : list.GetSpaces()) {
    sizes.heights.push_back(box->GetRect().Height());
    for (const auto& column : box->GetChildren()) sizes.widths.push_back(column->GetRect().Width());
  }
  return sizes;
}

std::vector<model::CRect> ExpectedLayout(const CSpaceList& list, const SNodeSizes& sizes, int x, int y) {
  std::vector<model::CRect> rects;
  std::size_t column = 0;
  for (std::size_t b = 0; b < list.GetSpaces().size(); ++b) {
    const CSpaceHeightBox& box = *list.GetSpaces()[b];
    const int lower = y - model::Px(box.GetPosition() - box.GetCapacity());
    const model::CRect boxRect{0, lower - sizes.heights[b], 0, lower};
    rects.push_back(boxRect);
    for (const auto& width : box.GetChildren()) {
      const int left = x + model::Px(width->GetPosition() - width->GetCapacity());
      const int right = left + sizes.widths[column++];
      rects.push_back({left, 0, right, 0});
      for (std::size_t d = 0; d < width->GetChildren().size(); ++d) rects.push_back({left, boxRect.top, right, boxRect.bottom});
    }
  }
  return rects;
}

std::vector<model::CRect> NodeRects(const CSpaceList& list) {
  std::vector<model::CRect> rects;
  for (const auto& box : list.GetSpaces()) {
    rects.push_back(box->GetRect());
    for (const auto& width : box->GetChildren()) {
      rects.push_back(width->GetRect());
      for (const auto& depth : width->GetChildren()) rects.push_back(depth->GetRect());
    }
  }
  return rects;
}

TEST_F(SpaceListTest, NodesStandWhereTheLastLayoutOfTheirOwnerPutThem) {
  // The nodes keep their rectangles relative to the owner's corner and are
  // laid out again only after a turn, when they are read or before the next
  // turn: a corner that is not followed, a shift along the wrong axis, a turn
  // that keeps the upright layout or a layout done late shows here.
  auto chassis = Make("CHASSIS");
  const CSpaceList& spaces = *chassis->GetSpaceList();
  const SNodeSizes sizes = BuiltSizes(spaces);
  for (const model::CRect& r : NodeRects(spaces)) EXPECT_EQ(r.left, 0);  // not laid out yet: sizes only
  struct Step {
    const char* label;
    int base;  // the base code before the move; -1 turns nothing and moves nothing
    int x, y;
    bool asBuilt;  // upright and never turned: the first slot lies at the corner
  };
  const Step steps[] = {
      {"first layout", 0, 0, 12, true},
      {"moved", 0, 100, 500, true},
      {"moved back", 0, 0, 12, true},
      {"turned, not moved", 2, -1, -1, false},
      {"turned and moved", 2, 40, 300, false},
      {"moved turned", 2, -3, 70, false},
      {"upright again", 0, 7, 90, false},
  };
  std::vector<model::CRect> expected;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    if (s.base == 0) chassis->ResetBase();
    else chassis->SetBase(s.base);
    if (s.x != -1) {
      chassis->MoveTo(s.x, s.y);
      expected = ExpectedLayout(spaces, sizes, s.x, s.y);
    }
    EXPECT_EQ(NodeRects(spaces), expected);
    if (s.asBuilt) {
      EXPECT_EQ(spaces.SpaceFromPoint(s.x + 1, s.y - 1), spaces.GetSpaces()[0]->GetChildren()[0]->GetChildren()[0].get());
    }
  }
  // Moved turned and turned back before anything reads the rectangles: they
  // stand where the move put them, turned.
  chassis->SetBase(2);
  chassis->MoveTo(11, 40);
  expected = ExpectedLayout(spaces, sizes, 11, 40);
  chassis->ResetBase();
  EXPECT_EQ(NodeRects(spaces), expected);
  // A rack moved with what it holds moves the spaces of what it holds.
  auto rack = Holder("RACK");
  IComponent* held = Place(*rack, "CHASSIS");
  ASSERT_NE(held, nullptr);
  for (const auto& [x, y] : {std::pair{200, 800}, std::pair{-50, 260}}) {
    rack->MoveTo(x, y);
    const model::CRect corner = held->GetRect();
    EXPECT_EQ(NodeRects(*held->GetSpaceList()), ExpectedLayout(*held->GetSpaceList(), sizes, corner.left, corner.bottom));
    EXPECT_EQ(held->GetSpaceRectAt(corner.left + 1, corner.bottom - 1).bottom, corner.bottom);
  }
}
