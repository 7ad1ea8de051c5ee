// Drawing units and zoom: lengths become drawing units by mm × 6 / 44.45 + 0.5
// truncated toward zero (so negative offsets are not rounded down), and zoom
// is held to 5..20 tenths before it scales a rectangle. Faults caught: floor
// instead of truncation, zoom applied before the scroll offset, an unclamped
// zoom.
#include "model/units.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelUnits, LengthsBecomeDrawingUnitsTruncatedTowardZero) {
  struct Case {
    float mm;
    int units;
  };
  const Case cases[] = {
      {88.9f, 12}, {44.45f, 6}, {482.6f, 65}, {-600.075f, -80}, {0.0f, 0}, {43.2f, 6}, {1866.9f, 252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mm);
    EXPECT_EQ(model::Px(c.mm), c.units);
  }
}

TEST(ModelUnits, ZoomIsClampedAndAppliedAfterTheOffset) {
  struct Case {
    const char* label;
    model::CRect rect;
    int x, y, zoom;
    model::CRect want;
  };
  const Case cases[] = {
      {"zoom 15 after the offset", {15, 15, 35, 25}, 5, 5, 15, {15, 15, 45, 30}},
      {"zoom 3 draws as 5", {0, 0, 40, 20}, 0, 0, 3, {0, 0, 20, 10}},
      {"zoom 25 draws as 20", {0, 0, 40, 20}, 0, 0, 25, {0, 0, 80, 40}},
      {"13 at zoom 5 truncates to 6", {0, 0, 13, 13}, 0, 0, 5, {0, 0, 6, 6}},
      {"negative coordinates truncate toward zero", {-13, -13, 0, 0}, 0, 0, 5, {-6, -6, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(model::ZoomRect(c.rect, c.x, c.y, c.zoom), c.want);
  }
  EXPECT_EQ(model::ClampZoom(3), 5);
  EXPECT_EQ(model::ClampZoom(25), 20);
  EXPECT_EQ(model::ClampZoom(13), 13);
}

}  // namespace
