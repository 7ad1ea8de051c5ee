// Catalog pictures for the windows: a component's picture scaled into an
// image list at its drawing size (inverted in high contrast), nothing for a
// row without a picture, and inverted bitmap copies.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include <map>
#include <memory>

#include "catalog/database.h"
#include "catalog/tcomponent.h"
#include "catalog/wx/component_images.h"
#include "foundation/dib.h"
#include "foundation/log_file.h"
#include "foundation/services.h"
#include "null_doc_services.h"
#include "test_support.h"

namespace {

// Pictures from the shipped "bitmaps" folder.
class CPictureDocument : public testsupport::CNullDocServices {
 public:
  // Reads each name from the shipped folder once and keeps the picture in the map, which owns it;
  // callers borrow a pointer that stays good while this document lives. A read that returns 0
  // gives null.
  CDib* LoadBitmapFile(const std::string& name) override {
    auto& dib = cache_[name];
    if (dib == nullptr) {
      dib = std::make_unique<CDib>();
      if (dib->Read(std::string(TOVRIN_DATA_DIR) + "/bitmaps/" + name) == 0) return nullptr;
    }
    return dib.get();
  }

 private:
  std::map<std::string, std::unique_ptr<CDib>> cache_;
};

// Packs a pixel as 0xRRGGBB so that one literal can be compared with it: 0x10, 0x20, 0x30 becomes
// 0x102030.
unsigned Pixel(const wxImage& image, int x, int y) {
  return (unsigned{image.GetRed(x, y)} << 16) | (unsigned{image.GetGreen(x, y)} << 8) | image.GetBlue(x, y);
}

TEST(ComponentImages, ScaledPicturesOfShippedRows) {
  testsupport::TempDir tmp;
  CLogFile log(tmp.dir() + "t.log", false);
  // Declared before the database, which is given its address and must be destroyed first.
  CPictureDocument document;
  CDatabase db(&log);
  db.SetServices(nullptr, &document);
  ASSERT_TRUE(db.SetPathAndLoad(std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose/Database/", "W_W"));
  const auto* server = dynamic_cast<const CTComponent*>(db.GetTBase("S2U"));
  ASSERT_NE(server, nullptr);

  auto normal = catalogwx::BuildImageList(*server, false);
  auto inverted = catalogwx::BuildImageList(*server, true);
  ASSERT_EQ(normal->GetImageCount(), 1);
  const wxBitmap a = normal->GetBitmap(0);
  // Both sizes agree with the drawing-unit rule: 482.6 × 6 / 44.45 + 0.5 = 65.6, cut to 65, and
  // 87.1 × 6 / 44.45 + 0.5 = 12.3, cut to 12.
  EXPECT_EQ(a.GetWidth(), 65);   // 482.6 mm
  EXPECT_EQ(a.GetHeight(), 12);  // 87.1 mm
  const wxImage ia = a.ConvertToImage();
  const wxImage ib = inverted->GetBitmap(0).ConvertToImage();
  // No channel borrows from its neighbour in this subtraction, so red, green and blue are each
  // complemented on their own.
  EXPECT_EQ(Pixel(ib, 30, 6), 0xFFFFFFu - Pixel(ia, 30, 6));

  const auto* compartment = dynamic_cast<const CTComponent*>(db.GetTBase("R42_EIA"));
  ASSERT_NE(compartment, nullptr);  // a row without a picture
  EXPECT_EQ(catalogwx::BuildImageList(*compartment, false)->GetImageCount(), 0);
}

TEST(ComponentImages, InvertedCopies) {
  wxImage image(2, 1);
  image.SetRGB(0, 0, 0x10, 0x20, 0x30);
  image.SetRGB(1, 0, 0xFF, 0xFF, 0xFF);
  const wxBitmap source(image);
  const wxImage inverted = catalogwx::InvertBitmap(source, false).ConvertToImage();
  // 0xFF less each channel: 0x10, 0x20, 0x30 turn into 0xEF, 0xDF, 0xCF.
  EXPECT_EQ(Pixel(inverted, 0, 0), 0xEFDFCFu);
  EXPECT_EQ(Pixel(inverted, 1, 0), 0x000000u);
  // With true as the second argument the colours come back unchanged.
  EXPECT_EQ(Pixel(catalogwx::InvertBitmap(source, true).ConvertToImage(), 0, 0), 0x102030u);
  EXPECT_FALSE(catalogwx::InvertBitmap(wxBitmap(), false).IsOk());
}

}  // namespace
