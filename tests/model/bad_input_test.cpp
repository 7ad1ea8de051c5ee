// Catalog rows the model must survive: a component without sizes, a
// container whose empty-space row is missing, a compartment whose embedded
// component is not in the catalog, a compartment that embeds the container
// holding it, a picture that cannot be read. Each stays
// usable: it is made, placed where it can be, drawn as well as it can be, and
// deleted without leaving anything registered.
#include <gtest/gtest.h>

#include "foundation/draw_context.h"
#include "foundation/status_codes.h"
#include "model/space_list.h"
#include "model_fixture.h"

namespace {

using modeltest::Row;
using modeltest::SpaceRow;

class BadInputTest : public modeltest::CSmallCatalog {
 protected:
  void SetUp() override {
    CSmallCatalog::SetUp();
    STables t;
    t.spaceFamilies = {"EIA_SPACE"};
    t.spaces = {SpaceRow("ES_TWO", {{44.45f, {{482.6f, {{1000.0f, "U1", "EIA_SPACE", "1"}}}}},
                                    {44.45f, {{482.6f, {{1000.0f, "U2", "EIA_SPACE", "2"}}}}}})};
    t.components = {Row({{"gid", "NOSIZE"}, {"isdrwbl", "true"}, {"bmpnm", "Unreadable.bmp"}})};
    t.compartments = {Row({{"gid", "CMP"}, {"h", "44.45"}, {"w", "482.6"}, {"d", "1000"}, {"wghtcap", "5"},
                           {"embcmpk", "NOT_IN_THE_CATALOG"}},
                          {{"espcs", {"ES_TWO"}}}),
                      Row({{"gid", "CMP_LOOP"}, {"h", "88.9"}, {"w", "482.6"}, {"d", "1000"}, {"wghtcap", "50"},
                           {"embcmpk", "LOOP"}},
                          {{"espcs", {"ES_TWO"}}})};
    t.containers = {Row({{"gid", "RACK"}, {"h", "88.9"}, {"w", "482.6"}, {"d", "1000"}, {"wghtcap", "50"}},
                        {{"espcs", {"ES_TWO"}}, {"cmpts", {"CMP"}}}),
                    Row({{"gid", "LOST_SPACE"}, {"h", "88.9"}, {"w", "482.6"}, {"wghtcap", "50"}},
                        {{"espcs", {"ES_GONE"}}}),
                    Row({{"gid", "LOOP"}, {"h", "88.9"}, {"w", "482.6"}, {"d", "1000"}, {"wghtcap", "50"}},
                        {{"espcs", {"ES_TWO"}}, {"cmpts", {"CMP_LOOP"}}})};
    Load(t);
  }
};

TEST_F(BadInputTest, AComponentWithoutSizesIsPlacedAndDrawnAsAFrame) {
  auto rack = Make("LOST_SPACE");
  EXPECT_EQ(rack->GetSpaceList(), nullptr);  // its empty-space row is not in the catalog
  auto part = Make("NOSIZE");
  EXPECT_EQ(rack->AddChild(part.get()), status::kDoesNotFit);
  EXPECT_FLOAT_EQ(part->GetHeight(), 0.0f);
  EXPECT_EQ(part->GetRect(), (model::CRect{0, 0, 0, 0}));
  foundation::CRecordingDrawContext unplaced(10, 10);
  part->Draw(unplaced, 0, 0, 10);  // nothing to draw at zero size
  EXPECT_TRUE(unplaced.stretches().empty() && unplaced.frames().empty());
  auto holder = Make("RACK");
  ASSERT_EQ(holder->GetObjectList().size(), 1u);  // the compartment, without the component it names
  IComponent* compartment = holder->GetObjectList().front();
  EXPECT_TRUE(compartment->GetObjectList().empty());
  ASSERT_EQ(compartment->AddChild(part.get()), status::kPlaced);
  IComponent* placed = part.release();
  EXPECT_EQ(compartment->GetSpaceList()->GetPositionLabel(placed), "1");
  // Placed, it has the size of its unit; its picture cannot be read, so a
  // frame keeps it visible.
  EXPECT_EQ(placed->GetRect(), (model::CRect{0, 6, 65, 12}));
  foundation::CRecordingDrawContext dc(100, 100);
  placed->Draw(dc, 0, 0, 10);
  EXPECT_TRUE(dc.stretches().empty());
  ASSERT_EQ(dc.frames().size(), 1u);
  EXPECT_EQ(dc.frames()[0].rect, (foundation::DrawRect{0, 6, 65, 12}));
}

TEST_F(BadInputTest, ACompartmentThatEmbedsItsOwnContainerEndsTheLoop) {
  // LOOP's compartment embeds LOOP: the inner copy is made without contents
  // instead of recursing until the stack overflows.
  auto loop = Make("LOOP");
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(loop->GetObjectList().size(), 1u);
  IComponent* compartment = loop->GetObjectList().front();
  for (IComponent* inner : compartment->GetObjectList()) EXPECT_TRUE(inner->GetObjectList().empty());
}

}  // namespace
