// CWxDrawContext under a display: a picture painted into a memory bitmap
// arrives with its own colours, stretched pixel by pixel without blending, and
// inverted in high contrast unless it is a rack picture on a light window.
#include "foundation/wx/wx_draw_context.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdint>
#include <string>

#include "foundation/dib.h"
#include "test_support.h"

namespace {

// A whole-number factor turns each source pixel into an exact block of device pixels, so any
// blending shows up as a wrong colour.
constexpr int kScale = 3;

// Packs as 0xRRGGBB, the layout in which the recording context's pixels are compared; each channel
// is widened before the shift.
std::uint32_t PixelOf(const wxImage& image, int x, int y) {
  return (std::uint32_t{image.GetRed(x, y)} << 16) | (std::uint32_t{image.GetGreen(x, y)} << 8) |
         image.GetBlue(x, y);
}

// Paints the picture three times its size at (2, 1) on white and reads the bitmap back.
wxImage PaintedAtThreeTimes(const CDib& dib, bool highContrast, bool windowBlack) {
  // The extra 4 and 2 leave a white margin of two columns left and right and one row above and
  // below, so (0, 0) lies outside the picture.
  wxBitmap bitmap(dib.GetWidth() * kScale + 4, dib.GetHeight() * kScale + 2, 24);
  {
    // The block ends the device context before the conversion below, because a bitmap still
    // selected into a memory DC must not be read.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    foundation::CWxDrawContext context(dc, highContrast, windowBlack);
    // Draw answers with the number of source rows, not of painted rows, so the scale does not
    // enter the expected value.
    EXPECT_EQ(dib.Draw(context, foundation::DrawRect{2, 1, 2 + dib.GetWidth() * kScale,
                                                     1 + dib.GetHeight() * kScale}),
              dib.GetHeight());
  }
  return bitmap.ConvertToImage();
}

TEST(WxDrawContext, PaintsNormalInvertedAndRackPicturesIntoAMemoryBitmap) {
  const std::string bytes = testsupport::ReadFile(std::string(TOVRIN_DATA_DIR) + "/bitmaps/Server1U.bmp");
  CDib reference;
  ASSERT_NE(reference.ReadFromMemory(bytes, "Server1U.bmp"), 0u);
  foundation::CRecordingDrawContext expected(reference.GetWidth(), reference.GetHeight());
  // Drawn at its own size, the picture gives the expected colour of every source pixel without
  // going through wxWidgets.
  reference.Draw(expected, {0, 0, reference.GetWidth(), reference.GetHeight()});

  struct Case {
    const char* label;
    const char* name;
    bool highContrast;
    bool windowBlack;
    bool inverted;
  };
  const Case cases[] = {
      {"normal", "Server1U.bmp", false, false, false},
      {"inverted in high contrast", "Server1U.bmp", true, false, true},
      {"rack on a white window", "Rack1.bmp", true, false, false},
      {"rack on a black window", "Rack1.bmp", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CDib dib;
    // The same bytes are read under either name, so only the name can make the picture count as a
    // rack picture.
    ASSERT_NE(dib.ReadFromMemory(bytes, c.name), 0u);
    const wxImage image = PaintedAtThreeTimes(dib, c.highContrast, c.windowBlack);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(PixelOf(image, 0, 0), 0xFFFFFFu);  // outside the destination
    int wrong = 0;
    for (int y = 0; y < dib.GetHeight(); ++y) {
      for (int x = 0; x < dib.GetWidth(); ++x) {
        std::uint32_t want = expected.PixelAt(x, y);
        // The mask drops the top byte that ~ sets: ~0x00102030 is 0xFFEFDFCF and becomes 0xEFDFCF.
        if (c.inverted) want = ~want & 0xFFFFFFu;
        // Every device pixel of the 3 x 3 block shows the same source pixel.
        for (int dy = 0; dy < kScale; ++dy) {
          for (int dx = 0; dx < kScale; ++dx) {
            // The counter moves only on a mismatch, because && stops before it otherwise. The
            // first three mismatches are reported and the rest only counted, which keeps a broken
            // picture from flooding the log.
            if (PixelOf(image, 2 + x * kScale + dx, 1 + y * kScale + dy) != want && wrong++ < 3) {
              ADD_FAILURE() << "source pixel " << x << "," << y;
            }
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(WxDrawContext, ScaledContextsStretchToDevicePixels) {
  // Report pages draw in logical units that the context scales.
  const std::string bytes = testsupport::ReadFile(std::string(TOVRIN_DATA_DIR) + "/bitmaps/Status_i.bmp");
  CDib dib;
  ASSERT_NE(dib.ReadFromMemory(bytes, "Status_i.bmp"), 0u);
  foundation::CRecordingDrawContext expected(16, 16);
  dib.Draw(expected, {0, 0, 16, 16});
  wxBitmap bitmap(40, 40, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // With a scale of 2 the logical rectangle 1..17 covers device pixels 2 up to but not including
    // 34, hence the 32 x 32 loop starting at (2, 2) and the halved source coordinates.
    dc.SetUserScale(2.0, 2.0);
    foundation::CWxDrawContext context(dc, false, false);
    EXPECT_EQ(dib.Draw(context, {1, 1, 17, 17}), 16);
  }
  const wxImage image = bitmap.ConvertToImage();
  int wrong = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (PixelOf(image, 2 + x, 2 + y) != expected.PixelAt(x / 2, y / 2)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // One pixel beyond the first uncovered one, 34, so it keeps the background.
  EXPECT_EQ(PixelOf(image, 35, 35), 0xFFFFFFu);
}

TEST(WxDrawContext, NothingToDrawDrawsNothing) {
  wxBitmap bitmap(8, 8, 24);
  wxMemoryDC dc(bitmap);
  foundation::CWxDrawContext context(dc, false, false);
  const std::uint32_t pixel = 0x123456;
  // A destination without width draws no rows.
  EXPECT_EQ(context.StretchPixels({0, 0, 0, 5}, {1, 1, {&pixel, 1}}, foundation::RasterOp::kSourceCopy), 0);
  // A 2 x 2 picture needs four pixels and is given one; it is refused before anything past the
  // buffer is read.
  EXPECT_EQ(context.StretchPixels({0, 0, 4, 4}, {2, 2, {&pixel, 1}}, foundation::RasterOp::kSourceCopy), 0);
  // The same single pixel with matching dimensions does draw, so the zeros above come from the bad
  // sizes and not from the context.
  EXPECT_EQ(context.StretchPixels({0, 0, 4, 4}, {1, 1, {&pixel, 1}}, foundation::RasterOp::kSourceCopy), 1);
}

}  // namespace

namespace {

TEST(WxDrawContext, FramesAndTextsStayInsideTheirRectangles) {
  wxBitmap bitmap(60, 30, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    foundation::CWxDrawContext context(dc, false, false);
    context.FrameRect({2, 2, 12, 10}, 0xFF0000);
    context.DrawText({20, 5, 50, 25}, "WWWWWWWWWWWW", foundation::TextAlign::kCentre, 0x000000);
  }
  const wxImage image = bitmap.ConvertToImage();
  EXPECT_EQ(PixelOf(image, 2, 2), 0xFF0000u);
  // Right and bottom are exclusive: the frame 2..12 by 2..10 has its last corner at (11, 9), and
  // (12, 10) stays white.
  EXPECT_EQ(PixelOf(image, 11, 9), 0xFF0000u);
  EXPECT_EQ(PixelOf(image, 6, 6), 0xFFFFFFu);
  EXPECT_EQ(PixelOf(image, 12, 10), 0xFFFFFFu);
  int inked = 0, outside = 0;
  for (int y = 0; y < 30; ++y) {
    // Starts at column 14 to leave out the frame, which ends at column 11. Anything that is not
    // pure white counts as ink, so smoothed grey edges of letters are caught too.
    for (int x = 14; x < 60; ++x) {
      if (PixelOf(image, x, y) == 0xFFFFFFu) continue;
      if (x >= 20 && x < 50 && y >= 5 && y < 25) ++inked;
      else ++outside;
    }
  }
  // Without this check a text that was never drawn would also leave nothing outside.
  EXPECT_GT(inked, 0);
  EXPECT_EQ(outside, 0);  // a text longer than its rectangle is cut off
}

}  // namespace
