// Drawing placed components through the drawing seam: a rack draws its own
// picture, then its reserved spaces, then what it holds from the last to the
// first, all moved by the scroll offset and zoomed; turned components show
// their side pictures; rows that are not drawable draw nothing; a missing
// picture leaves a frame; the reserved picture is read once. Faults caught:
// children drawn before their holder (hidden behind it), a zoom outside
// 5..20, a component that vanishes when its picture is missing.
#include <gtest/gtest.h>

#include "foundation/draw_context.h"
#include "model_fixture.h"

namespace {

using foundation::CRecordingDrawContext;
using foundation::DrawRect;
using modeltest::Held;
using modeltest::Mount;

class SampleDrawing : public modeltest::CSampleCatalog {
 protected:
  void SetUp() override {
    CSampleCatalog::SetUp();
    auto rack = Make("R42");
    rack_ = rack.get();
    ASSERT_EQ(suite_.AddChild(rack.release()), 0);
    eia_ = Held(*rack_, "EIASPACE");
    ASSERT_NE(eia_, nullptr);
  }
  /// The stretched pictures' destinations and source sizes, in the order drawn.
  static std::vector<std::pair<DrawRect, std::pair<int, int>>> Stretches(const CRecordingDrawContext& dc) {
    std::vector<std::pair<DrawRect, std::pair<int, int>>> out;
    for (const auto& s : dc.stretches()) out.push_back({s.dest, {s.width, s.height}});
    return out;
  }
  std::pair<int, int> SizeOf(const char* picture) {
    const CDib* dib = document_.LoadBitmapFile(picture);
    EXPECT_NE(dib, nullptr) << picture;
    return dib != nullptr ? std::pair{dib->GetWidth(), dib->GetHeight()} : std::pair{0, 0};
  }

  modeltest::CTestArea suite_{&services_};
  IComponent* rack_ = nullptr;
  IComponent* eia_ = nullptr;
};

TEST_F(SampleDrawing, ARackDrawsItselfThenItsReservedSpacesThenItsContentsLastFirst) {
  ASSERT_EQ(Mount(*this, *eia_, "S2U").first, 0);   // U1-2
  ASSERT_EQ(Mount(*this, *eia_, "SW48").first, 0);  // U3
  eia_->ReserveSpaceByName("U10");
  CRecordingDrawContext dc(200, 300);
  rack_->Draw(dc, 0, 0, 10);
  // The rack stands from (0, 0) to (81, 270); its 19-inch space starts 8 units in.
  const std::vector<std::pair<DrawRect, std::pair<int, int>>> want = {
      {{0, 0, 81, 270}, SizeOf("Rack42U.bmp")},
      {{8, 210, 73, 216}, SizeOf("Reserved.bmp")},        // unit 10
      {{8, 252, 73, 258}, SizeOf("EthernetSwitch.bmp")},  // the last child first, drawn across its column
      {{8, 258, 73, 270}, SizeOf("Server2U.bmp")},
  };
  ASSERT_EQ(Stretches(dc).size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Stretches(dc)[i], want[i]);
  }
  EXPECT_TRUE(dc.frames().empty());
}

TEST_F(SampleDrawing, OffsetAndZoomMoveAndScaleEverything) {
  ASSERT_EQ(Mount(*this, *eia_, "S2U").first, 0);
  struct Case {
    int x, y, zoom;
    DrawRect rack, server;
  };
  const Case cases[] = {
      {0, 0, 5, {0, 0, 40, 135}, {4, 129, 36, 135}},
      {0, 0, 3, {0, 0, 40, 135}, {4, 129, 36, 135}},  // below 5 draws as 5
      {10, 20, 20, {-20, -40, 142, 500}, {-4, 476, 126, 500}},
      {10, 20, 25, {-20, -40, 142, 500}, {-4, 476, 126, 500}},  // above 20 draws as 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom);
    CRecordingDrawContext dc(10, 10);
    rack_->Draw(dc, c.x, c.y, c.zoom);
    ASSERT_EQ(dc.stretches().size(), 2u);
    EXPECT_EQ(dc.stretches()[0].dest, c.rack);
    EXPECT_EQ(dc.stretches()[1].dest, c.server);
  }
  CRecordingDrawContext frame(10, 10);
  rack_->DrawFrame(frame, 0, 0, 0xFF0000, 10);
  ASSERT_EQ(frame.frames().size(), 1u);
  EXPECT_EQ(frame.frames()[0].rect, (DrawRect{0, 0, 81, 270}));
  EXPECT_EQ(frame.frames()[0].colour, 0xFF0000u);
}

TEST_F(SampleDrawing, TheReservedPictureIsReadOnce) {
  eia_->ReserveSpaceByName("U10");
  eia_->ReserveSpaceByName("U20");
  CRecordingDrawContext dc(10, 10);
  rack_->Draw(dc, 0, 0, 10);
  const int reads = document_.reads();
  rack_->Draw(dc, 0, 0, 10);
  rack_->Draw(dc, 0, 0, 10);
  EXPECT_EQ(document_.reads(), reads);
  EXPECT_EQ(dc.stretches().size(), 9u);  // the rack and two reserved units, three times
}

class SmallDrawing : public modeltest::CSmallCatalog {
 protected:
  void SetUp() override {
    CSmallCatalog::SetUp();
    STables t;
    const auto row = [](const char* gid, const char* drawable, const char* picture, modeltest::CValues more = {}) {
      modeltest::CValues v{{"gid", gid}, {"h", "44.45"}, {"w", "482.6"}, {"isdrwbl", drawable}, {"bmpnm", picture}};
      v.insert(v.end(), more.begin(), more.end());
      return modeltest::Row(v);
    };
    t.components = {row("DRAWN", "true", "Server1U.bmp", {{"bmpnm2", "Server2U.bmp"}}),
                    row("CAPITALS", "TRUE", "Server1U.bmp"), row("UNSET", "", "Server1U.bmp"),
                    row("HIDDEN", "true", "Server1U.bmp", {{"statusint", "2"}}),
                    row("MISSING", "true", "NoSuchPicture.bmp")};
    Load(t);
  }
};

TEST_F(SmallDrawing, OnlyDrawableRowsDrawAndAMissingPictureLeavesAFrame) {
  struct Case {
    const char* gid;
    std::size_t stretches;
    std::size_t frames;
  };
  const Case cases[] = {
      {"DRAWN", 1, 0},
      {"CAPITALS", 0, 0},  // "isdrwbl" must be exactly "true"
      {"UNSET", 0, 0},
      {"HIDDEN", 0, 0},    // internal status 2
      {"MISSING", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gid);
    auto component = Make(c.gid);
    CRecordingDrawContext dc(100, 100);
    component->Draw(dc, 0, 0, 10);
    EXPECT_EQ(dc.stretches().size(), c.stretches);
    EXPECT_EQ(dc.frames().size(), c.frames);
    if (c.frames > 0) {
      EXPECT_EQ(dc.frames()[0].rect, (DrawRect{0, 0, 65, 6}));
    }
  }
}

TEST_F(SmallDrawing, TurnedComponentsShowTheirSidePicture) {
  auto component = Make("DRAWN");
  const CDib* upright = document_.LoadBitmapFile("Server1U.bmp");
  const CDib* side = document_.LoadBitmapFile("Server2U.bmp");
  ASSERT_TRUE(upright != nullptr && side != nullptr);
  struct Case {
    int base;
    const CDib* picture;
  };
  const Case cases[] = {{1, side}, {0, upright}, {2, upright}};  // no "bmpnm1": the upright one
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    component->ResetBase();
    component->SetBase(c.base);
    CRecordingDrawContext dc(100, 100);
    component->Draw(dc, 0, 0, 10);
    ASSERT_EQ(dc.stretches().size(), 1u);
    EXPECT_EQ(dc.stretches()[0].width, c.picture->GetWidth());
    EXPECT_EQ(dc.stretches()[0].height, c.picture->GetHeight());
  }
}

}  // namespace
