/*
 * Draws a component's picture into a one-image wxWidgets list, and makes inverted copies of
 * bitmaps.
 */
#include "catalog/wx/component_images.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include "catalog/tcomponent.h"
#include "foundation/dib.h"
#include "foundation/wx/wx_draw_context.h"

namespace catalogwx {

std::unique_ptr<wxImageList> BuildImageList(const CTComponent& row, bool highContrast) {
  const int width = row.GetDrawingWidth();
  const int height = row.GetDrawingHeight();
  // The caller gets a list object in every case, never null; here and without a valid picture it
  // holds no image.
  if (width <= 0 || height <= 0) return std::make_unique<wxImageList>();
  auto list = std::make_unique<wxImageList>(width, height, true, 1);
  const CDib* picture = row.GetBitmap(CTComponent::kUpright);
  if (picture == nullptr || !picture->IsValid()) return list;
  wxBitmap scaled(width, height, 24);
  {
    wxMemoryDC dc(scaled);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    foundation::CWxDrawContext context(dc, highContrast);
    picture->Draw(context, {0, 0, width, height});
  }
  // Pixels of the window colour become transparent through the mask.
  list->Add(scaled, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  return list;
}

wxBitmap InvertBitmap(const wxBitmap& bitmap, bool keep) {
  if (!bitmap.IsOk()) return wxBitmap();
  wxImage image = bitmap.ConvertToImage();
  if (!keep) {
    unsigned char* data = image.GetData();
    // Three bytes a pixel, red, green and blue: 0x20 becomes 0xDF. wxImage keeps alpha apart, so
    // it isn't inverted.
    const size_t bytes = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<unsigned char>(0xFF - data[i]);
  }
  return wxBitmap(image, 32);
}

}  // namespace catalogwx
