// The recording drawing context that the model and picture tests read: frames
// land on the inside edges of their rectangle, texts are kept with their
// placement, and every call is listed in the order drawn.
#include "foundation/draw_context.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using foundation::CRecordingDrawContext;
using foundation::DrawRect;
using foundation::TextAlign;

TEST(RecordingDrawContext, FramesPaintTheInsideEdgesOnly) {
  CRecordingDrawContext dc(10, 10);
  dc.FrameRect({2, 3, 6, 8}, 0xFF0000);
  struct Pixel {
    int x, y;
    std::uint32_t want;
  };
  const Pixel pixels[] = {
      {2, 3, 0xFF0000}, {5, 3, 0xFF0000}, {2, 7, 0xFF0000}, {5, 7, 0xFF0000},  // corners
      {3, 5, 0xFFFFFF}, {4, 4, 0xFFFFFF},                                      // inside
      {6, 3, 0xFFFFFF}, {2, 8, 0xFFFFFF},                                      // right and bottom are outside
  };
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(dc.PixelAt(p.x, p.y), p.want);
  }
  ASSERT_EQ(dc.frames().size(), 1u);
  EXPECT_EQ(dc.frames()[0].rect, (DrawRect{2, 3, 6, 8}));
}

TEST(RecordingDrawContext, EmptyFramesAndFramesOffTheCanvasAreHarmless) {
  CRecordingDrawContext dc(4, 4);
  dc.FrameRect({3, 3, 3, 9}, 0x000000);
  EXPECT_TRUE(dc.frames().empty());
  dc.FrameRect({-5, -5, 20, 20}, 0x000000);
  EXPECT_EQ(dc.frames().size(), 1u);
  EXPECT_EQ(dc.PixelAt(0, 0), 0xFFFFFFu);  // the frame's edges lie outside the canvas
}

TEST(RecordingDrawContext, CallsAreListedInTheOrderDrawn) {
  CRecordingDrawContext dc(8, 8);
  const std::uint32_t pixel = 0x123456;
  dc.FrameRect({0, 0, 4, 4}, 0x0000FF);
  dc.DrawText({0, 4, 8, 8}, "A", TextAlign::kCentre, 0x000000);
  dc.StretchPixels({0, 0, 2, 2}, {1, 1, {&pixel, 1}}, foundation::RasterOp::kSourceCopy);
  ASSERT_EQ(dc.calls().size(), 3u);
  EXPECT_EQ(dc.calls()[0].kind, CRecordingDrawContext::Kind::kFrame);
  EXPECT_EQ(dc.calls()[1].kind, CRecordingDrawContext::Kind::kText);
  EXPECT_EQ(dc.calls()[2].kind, CRecordingDrawContext::Kind::kStretch);
  ASSERT_EQ(dc.texts().size(), 1u);
  EXPECT_EQ(dc.texts()[0].text, "A");
  EXPECT_EQ(dc.texts()[0].align, TextAlign::kCentre);
  EXPECT_EQ(dc.texts()[0].rect, (DrawRect{0, 4, 8, 8}));
}

}  // namespace
