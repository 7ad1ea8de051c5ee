// Placed components: what a row gives them (sizes in millimetres and drawing
// units, type names with each kind's own in front, shared by the row's
// components, offsets, statuses), the quarter turn of the base code,
// detaching, moving with positions and drawn sizes, type tests, tooltips and
// bay labels, associated components filtered by their parent's name, tree
// walks and the points of a cable route. Faults caught: a turn that does not
// come back to the same sizes, a detached component that still falls back to
// its catalog offsets, kind names in the wrong order, a row's shared list
// that misses a name the row gained after it was first made.
#include <gtest/gtest.h>

#include "model/cable_route.h"
#include "model/group_component.h"
#include "model/space_list.h"
#include "model_fixture.h"

namespace {

using modeltest::CTestArea;
using modeltest::Mount;
using modeltest::Row;
using modeltest::SpaceRow;

class ComponentTest : public modeltest::CSmallCatalog {
 protected:
  void SetUp() override {
    CSmallCatalog::SetUp();
    STables t;
    t.families = {"UNIT_COMPONENT", "RACK", "BOARD_ITEM", "OPTIONSUITE"};
    t.spaceFamilies = {"EIA_SPACE"};
    std::vector<modeltest::SDepth> labelled;
    for (const char* label : {"16", "17", "48", "49", "Side", "32", "33", "0"})
      labelled.push_back({10.0f, std::string("L_") + label, "EIA_SPACE", label});
    t.spaces = {SpaceRow("ES_LABELS", {{100.0f, {{100.0f, labelled}}}}),
                SpaceRow("ES_TWO", {{44.45f, {{482.6f, {{1000.0f, "S1", "EIA_SPACE", "16"}}}}},
                                    {44.45f, {{482.6f, {{1000.0f, "S2", "EIA_SPACE", "17"}}}}}})};
    t.components = {
        Row({{"gid", "SRV"}, {"pn", "TR-1"}, {"desc", "Server"}, {"nm", "srv"}, {"h", "88.9"}, {"w", "482.6"},
             {"d", "700"}, {"wght", "20"}, {"hu", "2"}, {"posh", "5"}, {"posd", "7"}, {"eiadpos", "3"},
             {"statusext", "3"}, {"statusint", "5"}},
            {{"fam", {"UNIT_COMPONENT"}}}),
        Row({{"gid", "HIDDEN"}, {"pn", "TR-2"}, {"desc", "Part"}, {"statusint", "2"}}),
        Row({{"gid", "SUITE_OPTION"}, {"desc", "Side panels"}}, {{"fam", {"OPTIONSUITE"}}}),
        Row({{"gid", "CARD"}, {"desc", "Card"}, {"h", "60"}, {"w", "20"}}, {{"fam", {"BOARD_ITEM"}}}),
        Row({{"gid", "AS_A"}, {"desc", "For A"}, {"asloc", "A"}}),
        Row({{"gid", "AS_B"}, {"desc", "For B"}, {"asloc", "B"}}),
        Row({{"gid", "AS_ANY"}, {"desc", "Anywhere"}}),
        Row({{"gid", "OWNER"}, {"desc", "Owner"}, {"h", "44.45"}, {"w", "100"}}, {{"ascs", {"AS_A", "AS_B", "AS_ANY"}}}),
        Row({{"gid", "PLAIN_OWNER"}, {"desc", "Owner"}}, {{"ascs", {"AS_ANY", "AS_ANY"}}}),
    };
    t.containers = {Row({{"gid", "BOX"}, {"pn", "TR-B"}, {"desc", "Box"}, {"h", "88.9"}, {"w", "482.6"}, {"d", "800"},
                         {"wghtcap", "100"}, {"tooltp", "Box unit"}},
                        {{"fam", {"RACK"}}, {"espcs", {"ES_TWO"}}})};
    t.containers.push_back(Row({{"gid", "LABELS"}, {"h", "100"}, {"w", "100"}, {"d", "100"}, {"wghtcap", "10"}},
                               {{"espcs", {"ES_LABELS"}}}));
    t.groups = {Row({{"gid", "PAIR"}, {"desc", "Pair"}})};
    Load(t);
  }
};

TEST_F(ComponentTest, RowsGiveSizesOffsetsAndTypeNames) {
  auto server = Make("SRV");
  EXPECT_FLOAT_EQ(server->GetHeight(), 88.9f);
  EXPECT_FLOAT_EQ(server->GetWidth(), 482.6f);
  EXPECT_FLOAT_EQ(server->GetDepth(), 700.0f);
  EXPECT_EQ(server->GetPixelHeight(), 12);
  EXPECT_EQ(server->GetPixelWidth(), 65);
  EXPECT_EQ(server->GetInitialPixelHeight(), 12);
  EXPECT_EQ(server->GetRect(), (model::CRect{0, 0, 65, 12}));
  EXPECT_FLOAT_EQ(server->GetOffsetH(), 5.0f);
  EXPECT_FLOAT_EQ(server->GetPositionH(), 5.0f);  // unset positions fall back to the offsets
  EXPECT_FLOAT_EQ(server->GetPositionD(), 7.0f);
  EXPECT_FLOAT_EQ(server->GetEiaDPos(), 3.0f * 44.45f);
  EXPECT_FLOAT_EQ(server->GetWeightPerUnit(), 10.0f);
  EXPECT_EQ(server->GetName(), "Server");
  EXPECT_EQ(server->GetCatalogName(), "srv");
  EXPECT_EQ(server->GetStatusExt(), 3);
  EXPECT_EQ(server->GetStatusInt(), 5);
  EXPECT_TRUE(server->MeetsMasks(1, 4));
  EXPECT_FALSE(server->MeetsMasks(4, 4));
  EXPECT_FALSE(server->MeetsMasks(1, 2));

  struct Case {
    const char* gid;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"SRV", {"COMPONENT", "UNIT_COMPONENT", "GID_SRV"}},
      {"BOX", {"COMPONENT", "CONTAINER", "RACK", "GID_BOX"}},
      {"PAIR", {"COMPONENT", "GROUP", "GID_PAIR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gid);
    auto made = Make(c.gid);
    EXPECT_EQ(made->GetTypeNames(), c.names);
    EXPECT_TRUE(made->IsA("COMPONENT", false));
    EXPECT_FALSE(made->IsA("component", false));
  }
}

// Components of one row share the row's kept list; a name the row gains
// later reaches the components made after it, and those made before keep
// the list they had.
TEST_F(ComponentTest, ComponentsOfARowShareItsTypeNamesAsTheyWereWhenMade) {
  auto first = Make("SRV");
  auto second = Make("SRV");
  EXPECT_EQ(&first->GetTypeNames(), &second->GetTypeNames());
  auto* row = const_cast<CTBase*>(db_->GetTBase("SRV"));
  ASSERT_NE(row, nullptr);
  row->AddTypeName("LATE_FAMILY", false);
  auto later = Make("SRV");
  EXPECT_EQ(later->GetTypeNames(), (std::vector<std::string>{"COMPONENT", "UNIT_COMPONENT", "LATE_FAMILY", "GID_SRV"}));
  EXPECT_TRUE(later->IsA("LATE_FAMILY", false));
  EXPECT_FALSE(first->IsA("LATE_FAMILY", false));
  EXPECT_EQ(first->GetTypeNames(), (std::vector<std::string>{"COMPONENT", "UNIT_COMPONENT", "GID_SRV"}));
}

TEST_F(ComponentTest, TypeTestsSearchChildrenWhenAsked) {
  auto box = Make("BOX");
  auto server = Make("SRV");
  ASSERT_EQ(box->AddChild(server.get()), 0);
  server.release();
  EXPECT_TRUE(box->IsA("UNIT_COMPONENT", true));
  EXPECT_FALSE(box->IsA("UNIT_COMPONENT", false));
  EXPECT_FALSE(box->IsA("BOARD_ITEM", true));
}

TEST_F(ComponentTest, TurningAndTurningBackRestoresTheSizes) {
  auto server = Make("SRV");
  server->SetBase(1);
  EXPECT_EQ(server->GetBase(), 1);
  EXPECT_FLOAT_EQ(server->GetHeight(), 482.6f);
  EXPECT_FLOAT_EQ(server->GetWidth(), 88.9f);
  EXPECT_FLOAT_EQ(server->GetOffsetW(), 5.0f);  // offsets W and H change places too
  EXPECT_EQ(server->GetRect(), (model::CRect{0, 0, 12, 65}));
  server->SetBase(2);  // from one turn to another: nothing
  EXPECT_EQ(server->GetBase(), 1);
  EXPECT_EQ(server->ResetBase(), server.get());
  EXPECT_EQ(server->GetBase(), 0);
  EXPECT_FLOAT_EQ(server->GetHeight(), 88.9f);
  EXPECT_FLOAT_EQ(server->GetWidth(), 482.6f);
  EXPECT_FLOAT_EQ(server->GetOffsetH(), 5.0f);
  EXPECT_EQ(server->GetRect(), (model::CRect{0, 0, 65, 12}));
  // A container turns what it holds with it.
  auto box = Make("BOX");
  auto inner = Make("CARD");
  ASSERT_EQ(box->AddChild(inner.get()), 0);
  IComponent* card = inner.release();
  box->SetBase(1);
  EXPECT_EQ(card->GetBase(), 1);
  EXPECT_EQ(box->GetSpaceList()->GetBase(), 1);
}

TEST_F(ComponentTest, DetachingHandsTheComponentBackWithoutItsPlace) {
  auto box = Make("BOX");
  auto made = Make("SRV");
  IComponent* server = made.get();
  ASSERT_EQ(box->AddChild(server), 0);
  made.release();
  EXPECT_EQ(server->GetParent(), box.get());
  server->Detach();
  std::unique_ptr<IComponent> owned(server);  // the caller owns it again
  EXPECT_EQ(server->GetParent(), nullptr);
  EXPECT_TRUE(box->GetObjectList().empty());
  EXPECT_FLOAT_EQ(server->GetOffsetH(), 0.0f);
  EXPECT_FLOAT_EQ(server->GetPositionH(), 0.0f);
  EXPECT_FLOAT_EQ(server->GetPositionD(), 0.0f);  // no longer falls back to the catalog's 7
  EXPECT_EQ(box->AddChild(server), 0);  // its spaces were freed
  owned.release();
  auto loose = Make("SRV");
  loose->Detach();  // without a parent nothing happens
  EXPECT_FLOAT_EQ(loose->GetPositionH(), 5.0f);
}

TEST_F(ComponentTest, MovingUsesPositionsAndDrawnSizes) {
  auto server = Make("SRV");
  server->SetPositionW(44.45f);
  server->SetPositionH(88.9f);
  server->MoveTo(10, 100);
  EXPECT_EQ(server->GetRect(), (model::CRect{16, 100 - 12 - 12, 16 + 65, 100 - 12}));
  server->SetDrawHeight(30);
  server->SetDrawWidth(20);
  server->MoveTo(0, 100);
  EXPECT_EQ(server->GetRect(), (model::CRect{6, 58, 26, 88}));
}

TEST_F(ComponentTest, TooltipsAndBayLabels) {
  auto server = Make("SRV");
  EXPECT_EQ(server->GetTooltipText(nullptr), "[TR-1] Server");
  EXPECT_EQ(Make("HIDDEN")->GetTooltipText(nullptr), "Part");  // internal status 2: no part number
  CTestArea suite(&services_);
  IComponent* box = Mount(*this, suite, "BOX").second;
  ASSERT_NE(box, nullptr);
  // The box stands from y 0 to 12: its lower space holds y 6..12.
  const model::CPoint lower{10, 9};
  EXPECT_EQ(box->GetTooltipText(&lower), "Box unit 16");  // the tooltip label and the space's
  EXPECT_EQ(box->GetTooltipTextAt(lower), "Box unit 16");
  box->SetPlacementType(2);
  document_.preferences().SetBays(3);
  EXPECT_EQ(box->GetTooltipText(&lower), "Box unit 1");  // bays of the rack preferences
  const model::CPoint upper{10, 3};
  EXPECT_EQ(box->GetTooltipText(&upper), "Box unit 3");
  // Where the catalog hides the own location, the holder's tooltip shows.
  auto made2 = Make("SRV");
  IComponent* held = made2.get();
  box->SetPlacementType(0);
  ASSERT_EQ(box->AddChild(made2.release()), 0);
  held->SetHideGuiLocation(1);
  EXPECT_EQ(held->GetTooltipTextAt(lower), "Box unit 16");
  held->SetHideGuiLocation(0);
  EXPECT_EQ(held->GetTooltipTextAt(lower), "[TR-1] Server");
}

TEST_F(ComponentTest, BayLabelsFollowTheNumberOfTheSpaceAndTheBays) {
  CTestArea suite(&services_);
  IComponent* labels = Mount(*this, suite, "LABELS").second;
  ASSERT_NE(labels, nullptr);
  struct Case {
    int bays;
    const char* label;
    const char* bay;
  };
  const Case cases[] = {
      {3, "16", "1"}, {3, "17", "3"}, {3, "48", "3"}, {3, "49", "2"}, {3, "Side", "2"},
      {4, "32", "3"}, {4, "33", "4"}, {2, "32", "1"}, {2, "33", "2"}, {2, "0", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bays << " bays, label " << c.label);
    document_.preferences().SetBays(c.bays);  // read while the component holds nothing
    const CSpaceNode* node = labels->GetSpaceList()->FindByName(std::string("L_") + c.label);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(labels->GetBayLabel(*node), c.bay);
  }
  // Once it holds something its own bay count decides; it falls back to 1
  // with the last child gone.
  document_.preferences().SetBays(3);
  auto card = Make("CARD");
  ASSERT_EQ(labels->AddChild(card.get()), 0);
  IComponent* held = card.release();
  labels->SetBays(4);
  EXPECT_EQ(labels->GetBayLabel(*labels->GetSpaceList()->FindByName("L_33")), "4");
  held->Detach();
  delete held;
  EXPECT_EQ(labels->GetBays(), 1);
  EXPECT_EQ(labels->GetBayLabel(*labels->GetSpaceList()->FindByName("L_17")), "3");
}

TEST_F(ComponentTest, AssociatedComponentsFollowTheirOwnersParent) {
  auto owner = Make("OWNER");
  const auto descriptions = [](const std::vector<IComponent*>& list) {
    std::vector<std::string> texts;
    for (const IComponent* c : list) texts.push_back(c->GetDescription());
    return texts;
  };
  // Without a parent the name to match is empty: only the one meant anywhere.
  EXPECT_EQ(descriptions(owner->GetChildList()), (std::vector<std::string>{"Anywhere"}));
  CTestArea suite(&services_);
  IComponent* box = Mount(*this, suite, "BOX").second;  // named "A"
  ASSERT_NE(box, nullptr);
  IComponent* o = owner.release();
  ASSERT_EQ(box->AddChild(o), 0);
  EXPECT_EQ(descriptions(o->GetChildList()), (std::vector<std::string>{"For A"}));
  for (IComponent* a : o->GetChildList()) {
    EXPECT_TRUE(a->IsAssociated());
    EXPECT_EQ(a->GetParent(), box);  // the owner's parent
    EXPECT_EQ(a->GetLocation(), o->GetLocation());
  }
  // Without any location every associated component is listed.
  auto plain = Make("PLAIN_OWNER");
  EXPECT_EQ(plain->GetChildList().size(), 2u);
  // They are found as held by the owner, and collected after what it holds.
  const IComponent* forA = o->GetChildList().front();
  EXPECT_EQ(suite.FindHolder(forA), o);
  std::vector<IComponent*> all;
  o->CollectDescendantsAll(all, -1, -1);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(ComponentTest, TreeWalks) {
  CTestArea suite(&services_);
  IComponent* box = Mount(*this, suite, "BOX").second;
  ASSERT_NE(box, nullptr);
  IComponent* card = Mount(*this, *box, "CARD").second;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(box->FindAncestor("SUITE"), &suite);
  EXPECT_EQ(box->FindAncestor("RACK"), nullptr);  // itself is not an ancestor
  EXPECT_EQ(card->FindAncestor("RACK"), box);
  EXPECT_EQ(card->GetHostComponent(), nullptr);  // a board item without a mother board
  EXPECT_EQ(box->GetHostComponent(), box);
  std::vector<CVisualObject*> ancestors;
  card->GetAncestors(ancestors);
  EXPECT_EQ(ancestors, (std::vector<CVisualObject*>{box, &suite}));
  EXPECT_EQ(card->GetServices(), &services_);
  EXPECT_EQ(Make("CARD")->GetServices(), nullptr);
  EXPECT_EQ(suite.GetLocation(), "");
  // Copies: the empty one of the same row, and one with contents.
  std::unique_ptr<CVisualObject> same = box->CreateSame();
  ASSERT_NE(same, nullptr);
  EXPECT_TRUE(same->IsA("GID_BOX", false));
  EXPECT_TRUE(same->GetObjectList().empty());
  EXPECT_NE(box->CreateFromRow(), nullptr);
}

TEST_F(ComponentTest, CableRoutePointsLeaveTowardsTheRack) {
  auto made = Make("BOX");
  IComponent* box = made.get();
  box->SetOffsetW(100.0f);
  box->SetOffsetH(200.0f);
  box->SetOffsetD(300.0f);
  IComponent* server = Mount(*this, *box, "SRV").second;  // offsets 0, 0, 0 in the box
  ASSERT_NE(server, nullptr);
  std::vector<SCablePoint> path{{1.0f, 2.0f, 3.0f}};
  SCableRoute route;
  route.side = 1;
  route.routeKind = 1;
  server->AddPathStep(path, server, route);
  // The server: its left edge, half its height, its front; the box is a
  // "RACK" and keeps the width and depth it was given.
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path[1], (SCablePoint{100.0f, 200.0f + 88.9f / 2.0f, 300.0f}));
  EXPECT_EQ(path[2], (SCablePoint{100.0f, 200.0f + 88.9f / 2.0f, 300.0f}));
  path.assign(1, SCablePoint{});
  route.side = 2;
  route.routeKind = 2;
  server->AddPathStep(path, nullptr, route);
  EXPECT_EQ(path[1], (SCablePoint{100.0f + 482.6f, 0.0f, 300.0f + 700.0f}));
}

TEST_F(ComponentTest, LocationsOfSpecialKinds) {
  CTestArea suite(&services_);
  IComponent* box = Mount(*this, suite, "BOX").second;
  ASSERT_NE(box, nullptr);
  IComponent* server = Mount(*this, *box, "SRV").second;
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->GetLocation(), "A16");  // the box's name and the label of its first space
  box->SetHidePrintLocation(1);
  EXPECT_EQ(server->GetLocation(), "16");   // the name is left out
  box->SetPlacementType(1);
  box->SetLocationPrefix("U");
  EXPECT_EQ(server->GetLocation(), "U16-17");  // a range after the prefix
  box->SetHidePrintLocation(2);
  EXPECT_EQ(box->GetLocation(), "A");          // its own name instead of its path
  // A suite-level option answers the suite's tooltip.
  IComponent* o = Mount(*this, suite, "SUITE_OPTION").second;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetLocation(), "Suite");
  EXPECT_EQ(Make("SRV")->GetLocationPath(), "");  // no parent, no path
}

}  // namespace
