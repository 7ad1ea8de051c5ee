// Containers and groups: what a container refuses and why (already held, its
// own self, no spaces, too heavy for it or an ancestor), option children,
// children of internal status 2, the order of the children, removing the last
// child, hit tests, sizes that follow the contents, compartments made with
// their embedded components, copies of the contents in the same slots, and
// groups that stack and size their members. Faults caught: an embedded
// component leaked when its compartment refuses it, a member owned by two
// holders, copies that land in other slots.
#include <gtest/gtest.h>

#include "foundation/status_codes.h"
#include "model/container.h"
#include "model/group_component.h"
#include "model/space_list.h"
#include "model_fixture.h"

namespace {

using modeltest::Row;
using modeltest::SpaceRow;

class ContainerTest : public modeltest::CSmallCatalog {
 protected:
  void SetUp() override {
    CSmallCatalog::SetUp();
    STables t;
    t.families = {"EIASPACE", "COMPARTMENT"};
    t.spaceFamilies = {"BAY"};
    std::vector<modeltest::SWidth> columns;
    for (int col = 1; col <= 2; ++col) {
      const std::string c = std::to_string(col);
      columns.push_back({241.3f, {{350.0f, "F" + c, "BAY", "F" + c}, {350.0f, "R" + c, "BAY", "R" + c}}});
    }
    t.spaces = {SpaceRow("ES_BAYS", {{44.45f, columns}, {44.45f, columns}}),
                SpaceRow("ES_SMALL", {{50.0f, {{50.0f, {{50.0f, "SMALL", "BAY", "small"}}}}}})};
    const auto container = [](const char* gid, const char* wght, const char* cap, std::vector<std::string> fam,
                              std::vector<std::string> spaces, std::vector<std::string> compartments = {},
                              CValuesExtra extra = {}) {
      modeltest::CValues v{{"gid", gid}, {"desc", gid}, {"h", "88.9"}, {"w", "482.6"}, {"d", "700"}, {"wght", wght},
                           {"wghtcap", cap}, {"optnm", "RAILS"}};
      v.insert(v.end(), extra.begin(), extra.end());
      return Row(v, {{"fam", std::move(fam)}, {"espcs", std::move(spaces)}, {"cmpts", std::move(compartments)}});
    };
    t.containers = {container("BOX", "20", "100", {}, {"ES_BAYS"}), container("EIABOX", "20", "100", {"EIASPACE"}, {"ES_BAYS"}),
                    container("LIGHT", "5", "10", {}, {"ES_BAYS"}), container("NOSPACE", "5", "100", {}, {}),
                    Row({{"gid", "SMALLBOX"}, {"desc", "small box"}, {"h", "40"}, {"w", "200"}, {"d", "300"},
                         {"wght", "2"}, {"wghtcap", "100"}},
                        {{"espcs", {"ES_SMALL"}}}),
                    container("HOLDER", "1", "50", {}, {"ES_BAYS"}, {"CMP_OK", "CMP_WIDE", "CMP_TIGHT"})};
    t.compartments = {
        // Fits a half-width column.
        Row({{"gid", "CMP_OK"}, {"nm", "left"}, {"h", "40"}, {"w", "200"}, {"d", "300"}, {"wghtcap", "20"},
             {"embcmpk", "TINY"}},
            {{"fam", {"COMPARTMENT"}}, {"espcs", {"ES_SMALL"}}}),
        // Fits no column upright; turned it is 40 wide and 300 high: two units? no: dropped.
        Row({{"gid", "CMP_WIDE"}, {"nm", "wide"}, {"h", "40"}, {"w", "900"}, {"d", "300"}, {"wghtcap", "20"}},
            {{"fam", {"COMPARTMENT"}}}),
        // Fits, but its own space is too small for its embedded component.
        Row({{"gid", "CMP_TIGHT"}, {"nm", "tight"}, {"h", "40"}, {"w", "200"}, {"d", "300"}, {"wghtcap", "20"},
             {"embcmpk", "P30"}},
            {{"fam", {"COMPARTMENT"}}, {"espcs", {"ES_SMALL"}}}),
    };
    const auto part = [](const char* gid, const char* wght, const char* h = "40", const char* d = "300") {
      return Row({{"gid", gid}, {"desc", gid}, {"h", h}, {"w", "200"}, {"d", d}, {"wght", wght}});
    };
    t.components = {Row({{"gid", "TINY"}, {"desc", "tiny"}, {"h", "40"}, {"w", "40"}, {"d", "40"}, {"wght", "1"}}),
                    Row({{"gid", "TINY30"}, {"desc", "heavy"}, {"h", "40"}, {"w", "40"}, {"d", "40"}, {"wght", "30"}}),
                    part("P10", "10"),       part("P30", "30", "40", "300"), part("P31", "31"), part("P40", "40"),
                    part("P70", "70"),       part("DEEP", "1", "40", "690"), part("TALL", "1", "88.9"),
                    Row({{"gid", "FLAT"}, {"desc", "flat"}, {"h", "20"}, {"w", "30"}, {"wght", "1"}, {"statusint", "2"}}),
                    part("M89", "5", "88.9"), part("M44", "3", "44.45")};
    t.groups = {Row({{"gid", "PAIR"}, {"desc", "pair"}})};
    Load(t);
  }
  using CValuesExtra = modeltest::CValues;
  /// A container laid out at its own corner, as an area would place it.
  std::unique_ptr<IComponent> Holder(const char* gid) {
    auto holder = Make(gid);
    holder->MoveTo(0, holder->GetPixelHeight());
    return holder;
  }
  /// The result of placing a new component; it stays with the holder on success.
  int Add(IComponent& holder, const char* gid, const CNameList& names = {}, IComponent** placed = nullptr) {
    auto c = Make(gid);
    const int result = holder.AddChild(c.get(), names);
    if (result == status::kPlaced) {
      if (placed != nullptr) *placed = c.get();
      c.release();
    }
    return result;
  }
  static std::vector<std::string> Order(const IComponent& holder) {
    std::vector<std::string> order;
    for (const IComponent* c : holder.GetObjectList()) {
      std::vector<CSpaceNode*> nodes;
      c->GetOccupiedSpaces(nodes);
      order.push_back(nodes.empty() ? c->GetDescription() : nodes.front()->GetLabel());
    }
    return order;
  }
};

TEST_F(ContainerTest, WhatAContainerRefuses) {
  auto box = Holder("BOX");
  IComponent* first = nullptr;
  ASSERT_EQ(Add(*box, "P10", {}, &first), status::kPlaced);
  EXPECT_EQ(box->AddChild(first), status::kDoesNotFit);       // already its child
  EXPECT_EQ(box->AddChild(box.get()), status::kDoesNotFit);   // itself
  auto other = Holder("BOX");
  EXPECT_EQ(other->AddChild(first), status::kDoesNotFit);     // held elsewhere
  auto bare = Holder("NOSPACE");
  EXPECT_EQ(Add(*bare, "P10"), status::kDoesNotFit);          // no spaces
  EXPECT_EQ(Add(*bare, "P70"), status::kDoesNotFit);
  auto light = Holder("LIGHT");
  EXPECT_EQ(Add(*light, "P31"), status::kTooHeavy);           // the weight check comes first
  // An internal-status-2 child needs no space: it goes to the bottom-left corner.
  IComponent* flat = nullptr;
  ASSERT_EQ(Add(*bare, "FLAT", {}, &flat), status::kPlaced);
  EXPECT_EQ(flat->GetParent(), bare.get());
  EXPECT_EQ(flat->GetRect(), (model::CRect{0, 12 - 3, 4, 12}));
}

TEST_F(ContainerTest, OptionNamesAttachWithoutASpace) {
  auto box = Holder("BOX");
  auto rails = Make("P70");
  ASSERT_EQ(box->AddChild(rails.get(), {"RAILS"}), status::kPlaced);
  EXPECT_EQ(rails->GetParent(), box.get());
  EXPECT_TRUE(box->GetObjectList().empty());
  ASSERT_EQ(box->GetOptionChildren().size(), 1u);
  EXPECT_EQ(box->AddChild(rails.get(), {"RAILS"}), status::kDoesNotFit);
  std::vector<IComponent*> all;
  box->CollectDescendantsAll(all, -1, -1);
  EXPECT_EQ(all, (std::vector<IComponent*>{rails.get()}));
  std::vector<IComponent*> held;
  box->CollectDescendants(held, -1, -1);
  EXPECT_TRUE(held.empty());
  auto* container = dynamic_cast<CContainer*>(box.get());
  ASSERT_NE(container, nullptr);
  EXPECT_TRUE(container->HasOptionName("RAILS"));
  EXPECT_FALSE(container->IsOptionPlacement({"rails", "B"}));
  rails->Detach();  // option children are not the container's to delete
  EXPECT_TRUE(box->GetOptionChildren().empty());
  EXPECT_EQ(rails->GetParent(), nullptr);
  // A container that goes first leaves its option child without a parent.
  auto second = Holder("BOX");
  ASSERT_EQ(second->AddChild(rails.get(), {"RAILS"}), status::kPlaced);
  second.reset();
  EXPECT_EQ(rails->GetParent(), nullptr);
}

TEST_F(ContainerTest, WeightIsCheckedHereAndAbove) {
  // Capacity 100, own weight 20: with 70 kg held, 30 more fit and 31 do not.
  auto box = Holder("BOX");
  ASSERT_EQ(Add(*box, "P40"), status::kPlaced);
  ASSERT_EQ(Add(*box, "P30"), status::kPlaced);
  EXPECT_FLOAT_EQ(box->GetWeight(), 90.0f);
  EXPECT_EQ(Add(*box, "P31"), status::kTooHeavy);
  EXPECT_EQ(Add(*box, "P30"), status::kPlaced);
  // A container inside another: the outer one refuses for it.
  auto light = Holder("LIGHT");
  EXPECT_EQ(Add(*light, "SMALLBOX"), status::kPlaced);
  EXPECT_EQ(Add(*light, "P10"), status::kTooHeavy);  // 2 + 10 on a capacity of 10
  auto outer = Holder("BOX");
  IComponent* inner = nullptr;
  ASSERT_EQ(Add(*outer, "SMALLBOX", {}, &inner), status::kPlaced);
  ASSERT_EQ(Add(*outer, "P70"), status::kPlaced);    // 2 + 70 of the outer's 100
  EXPECT_EQ(Add(*inner, "TINY30"), status::kTooHeavy);  // within the inner box's capacity, not the outer's
  EXPECT_EQ(Add(*inner, "TINY"), status::kPlaced);
}

TEST_F(ContainerTest, WeightsFollowEveryChangeBelow) {
  // Each weight is read before the change, so a weight kept from before shows.
  auto outer = Holder("BOX");
  auto other = Holder("BOX");
  IComponent* inner = nullptr;
  ASSERT_EQ(Add(*outer, "SMALLBOX", {}, &inner), status::kPlaced);
  EXPECT_FLOAT_EQ(outer->GetWeight(), 22.0f);
  IComponent* part = nullptr;
  ASSERT_EQ(Add(*inner, "TINY30", {}, &part), status::kPlaced);  // two levels down
  EXPECT_FLOAT_EQ(inner->GetWeight(), 32.0f);
  EXPECT_FLOAT_EQ(outer->GetWeight(), 52.0f);
  part->Detach();
  EXPECT_FLOAT_EQ(inner->GetWeight(), 2.0f);
  EXPECT_FLOAT_EQ(outer->GetWeight(), 22.0f);
  ASSERT_EQ(inner->AddChild(part), status::kPlaced);
  EXPECT_FLOAT_EQ(outer->GetWeight(), 52.0f);
  // Moved with what it holds: the old holder gets lighter, the new one heavier.
  inner->Detach();
  EXPECT_FLOAT_EQ(outer->GetWeight(), 20.0f);
  ASSERT_EQ(other->AddChild(inner), status::kPlaced);
  EXPECT_FLOAT_EQ(other->GetWeight(), 52.0f);
  delete part;  // leaves its holder as it goes
  EXPECT_FLOAT_EQ(other->GetWeight(), 22.0f);
  // The capacity check sees the lighter load: 20 + 2 + 70 of 100, then 1 more.
  ASSERT_EQ(Add(*other, "P70"), status::kPlaced);
  EXPECT_EQ(Add(*inner, "TINY30"), status::kTooHeavy);  // 92 + 30 on the outer's 100
  IComponent* tiny = nullptr;
  ASSERT_EQ(Add(*inner, "TINY", {}, &tiny), status::kPlaced);
  delete tiny;
  EXPECT_FLOAT_EQ(other->GetWeight(), 92.0f);
}

TEST_F(ContainerTest, ARefusalAtOnceIsOneAddChildMakesWithoutAChange) {
  // The placements skip a container that refuses at once: only where a try
  // would refuse and leave the child as it was.
  auto full = Holder("BOX");
  while (Add(*full, "P10") == status::kPlaced) {
  }
  struct Case {
    const char* label;
    IComponent* holder;
    const char* child;
    CNameList names;
    int base;  // the child's before the try
    bool refuses;
  };
  auto empty = Holder("BOX");
  auto bare = Holder("NOSPACE");
  const Case cases[] = {
      {"full", full.get(), "P10", {}, 0, true},
      {"full, named slot", full.get(), "P10", {"F1"}, 0, true},
      {"room left", empty.get(), "P10", {}, 0, false},
      {"no spaces at all", bare.get(), "P10", {}, 0, true},
      {"no space needed", bare.get(), "FLAT", {}, 0, false},
      {"an option name", full.get(), "P10", {"RAILS"}, 0, false},
      {"turned back by the try", full.get(), "P10", {}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto child = Make(c.child);
    child->SetBase(c.base);
    EXPECT_EQ(c.holder->RefusesAtOnce(*child, c.names), c.refuses);
    if (!c.refuses) continue;
    EXPECT_NE(c.holder->AddChild(child.get(), c.names), status::kPlaced);
    EXPECT_EQ(child->GetBase(), c.base);
    EXPECT_EQ(child->GetParent(), nullptr);
  }
  // What the try of the last case does: the child leaves refused, but turned.
  auto turned = Make("P10");
  turned->SetBase(2);
  EXPECT_NE(full->AddChild(turned.get()), status::kPlaced);
  EXPECT_EQ(turned->GetBase(), 0);
}

TEST_F(ContainerTest, ChildrenKeepTheirOrder) {
  // In an EIA space: bottom to top, left to right, then the deeper first.
  auto eia = Holder("EIABOX");
  for (const char* bay : {"R2", "F1", "F2"}) ASSERT_EQ(Add(*eia, "P10", {bay}), status::kPlaced) << bay;
  ASSERT_EQ(Add(*eia, "P10", {"R1"}), status::kPlaced);
  EXPECT_EQ(Order(*eia), (std::vector<std::string>{"R1", "F1", "R2", "F2"}));
  // Elsewhere: front to back, then from the top down.
  auto box = Holder("BOX");
  for (const char* bay : {"R1", "F1"}) ASSERT_EQ(Add(*box, "P10", {bay}), status::kPlaced);
  ASSERT_EQ(Add(*box, "TALL", {"F2"}), status::kPlaced);
  EXPECT_EQ(Order(*box), (std::vector<std::string>{"F1", "F2", "R1"}));
}

TEST_F(ContainerTest, RemovingTheLastChildResetsTheBays) {
  auto box = Holder("BOX");
  IComponent* child = nullptr;
  ASSERT_EQ(Add(*box, "P10", {}, &child), status::kPlaced);
  box->SetBays(3);
  EXPECT_EQ(box->GetBays(), 3);
  delete child;  // leaves its parent first
  EXPECT_TRUE(box->GetObjectList().empty());
  EXPECT_EQ(box->GetBays(), 1);
  EXPECT_EQ(Add(*box, "DEEP"), status::kPlaced);  // its slots are free again
}

TEST_F(ContainerTest, HitsAndSizesFollowTheContents) {
  auto box = Holder("BOX");  // from (0, 0) to (65, 12)
  IComponent* deep = nullptr;
  ASSERT_EQ(Add(*box, "DEEP", {}, &deep), status::kPlaced);
  EXPECT_EQ(box->ObjectFromPoint(5, 9), deep);
  EXPECT_EQ(box->ObjectFromPoint(60, 9), box.get());
  EXPECT_TRUE(box->HitTest({60, 9}));
  EXPECT_FALSE(box->HitTest({70, 9}));
  IComponent* tall = nullptr;
  ASSERT_EQ(Add(*box, "TALL", {"F2"}, &tall), status::kPlaced);
  EXPECT_FLOAT_EQ(box->GetHeight(), 88.9f);
  box->AddChild(Make("NOSPACE").release(), {"RAILS"});  // option children weigh nothing here
  EXPECT_FLOAT_EQ(box->GetWeight(), 22.0f);
  delete box->GetOptionChildren().front();
}

TEST_F(ContainerTest, CompartmentsComeWithTheirEmbeddedComponents) {
  auto holder = Make("HOLDER");
  const std::vector<IComponent*> held = holder->GetObjectList();
  std::vector<std::string> names;
  for (const IComponent* c : held) names.push_back(c->GetCompartmentName());
  // The wide one fits neither upright nor turned and is dropped; the tight
  // one stays without the component its space cannot take (and nothing leaks).
  EXPECT_EQ(names, (std::vector<std::string>{"left", "tight"}));
  ASSERT_EQ(held.size(), 2u);
  ASSERT_EQ(held[0]->GetObjectList().size(), 1u);
  EXPECT_TRUE(held[0]->GetObjectList().front()->IsA("GID_TINY", false));
  EXPECT_TRUE(held[1]->GetObjectList().empty());
}

TEST_F(ContainerTest, CopiesTakeTheSameSlotsAndReservations) {
  auto box = Holder("BOX");
  ASSERT_EQ(Add(*box, "P10", {"R2"}), status::kPlaced);
  ASSERT_EQ(Add(*box, "DEEP", {"F1", "R1"}), status::kPlaced);
  box->ReserveSpaceByName("F2");
  auto copy = Make("BOX");
  copy->CopyContentsFrom(*box);
  EXPECT_EQ(copy->GetRect(), box->GetRect());
  EXPECT_EQ(Order(*copy), Order(*box));
  ASSERT_EQ(copy->GetSpaceList()->GetReservedSpaces().size(), 1u);
  EXPECT_EQ(copy->GetSpaceList()->GetReservedSpaces().front()->GetName(), "F2");
  EXPECT_EQ(copy->GetSpaceList()->GetReservedSpaces().front()->GetLabel(), "F2");  // labels are not copied
  for (const IComponent* c : copy->GetObjectList()) EXPECT_NE(c->GetRuntimeId(), -1);
}

TEST_F(ContainerTest, GroupsStackAndSizeTheirMembers) {
  auto group = Make("PAIR");
  auto* pair = dynamic_cast<CGroupComponent*>(group.get());
  ASSERT_NE(pair, nullptr);
  auto m89 = Make("M89");
  auto m44 = Make("M44");
  EXPECT_TRUE(pair->AddMember(m44.get(), true));
  EXPECT_TRUE(pair->AddMember(m89.get(), false));  // at the head
  IComponent* tall = m89.release();
  IComponent* low = m44.release();
  EXPECT_FALSE(pair->AddMember(tall, true));  // a member already
  auto box = Holder("BOX");
  IComponent* elsewhere = nullptr;
  ASSERT_EQ(Add(*box, "P10", {}, &elsewhere), status::kPlaced);
  EXPECT_FALSE(pair->AddMember(elsewhere, true));  // held by another
  EXPECT_EQ(pair->AddChild(elsewhere), status::kPlaced);  // a group answers 0 whatever it does
  EXPECT_EQ(elsewhere->GetParent(), box.get());
  EXPECT_EQ(pair->GetObjectList(), (std::vector<IComponent*>{tall, low}));

  pair->SetOffsetH(100.0f);
  EXPECT_FLOAT_EQ(tall->GetOffsetH(), 100.0f);
  EXPECT_FLOAT_EQ(low->GetOffsetH(), 188.9f);
  pair->SetOffsetW(7.0f);
  EXPECT_FLOAT_EQ(low->GetOffsetW(), 7.0f);
  EXPECT_FLOAT_EQ(pair->GetHeight(), 133.35f);
  EXPECT_FLOAT_EQ(pair->GetWidth(), 200.0f);
  EXPECT_FLOAT_EQ(pair->GetDepth(), 300.0f);
  EXPECT_FLOAT_EQ(pair->GetWeight(), 8.0f);
  EXPECT_FLOAT_EQ(pair->GetWeightPerUnit(), 8.0f / 3.0f);  // two units and one
  // Moved as one: each member by its own position from the group's corner.
  pair->SetPositionH(0.0f);
  pair->SetPositionW(0.0f);
  pair->MoveTo(10, 100);
  EXPECT_EQ(pair->GetRect(), (model::CRect{10, 100 - 18, 37, 100}));
  EXPECT_EQ(tall->GetRect(), (model::CRect{10, 88, 37, 100}));
  EXPECT_EQ(low->GetRect(), (model::CRect{10, 100 - 12 - 6, 37, 88}));
  pair->RemoveChild(low);
  EXPECT_EQ(low->GetParent(), pair);  // removing leaves the link to Detach
  low->SetParent(nullptr);
  delete low;
}

}  // namespace
