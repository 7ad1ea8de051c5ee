#include "platform/wx_draw_context.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <cstddef>
#include <cstdlib>

namespace platform {

CWxDrawContext::CWxDrawContext(wxDC& dc, bool highContrast, std::optional<bool> windowColourBlack)
    : dc_(dc), highContrast_(highContrast), windowBlack_(windowColourBlack) {}

bool CWxDrawContext::IsWindowColourBlack() const {
  if (windowBlack_) return *windowBlack_;
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  return window.Red() == 0 && window.Green() == 0 && window.Blue() == 0;
}

int CWxDrawContext::StretchPixels(const foundation::DrawRect& dest, const foundation::PixelBlock& block,
                                  foundation::RasterOp op) {
  if (dest.IsEmpty() || block.width <= 0 || block.height <= 0 ||
      block.pixels.size() < static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)) {
    return 0;
  }
  // The picture is stretched here, pixel by nearest pixel, to the size it takes
  // on the device: a context's own scaling would blend neighbouring colours.
  // A context whose axis points the other way gives a negative extent; the
  // picture still needs that many pixels.
  const int dw = std::abs(dc_.LogicalToDeviceXRel(dest.Width()));
  const int dh = std::abs(dc_.LogicalToDeviceYRel(dest.Height()));
  if (dw == 0 || dh == 0) return 0;
  wxImage image(dw, dh, false);
  if (!image.IsOk()) return 0;
  unsigned char* out = image.GetData();
  const std::uint32_t invert = op == foundation::RasterOp::kNotSourceCopy ? 0xFFFFFFu : 0u;
  for (int y = 0; y < dh; ++y) {
    const long long sy = static_cast<long long>(y) * block.height / dh;
    for (int x = 0; x < dw; ++x) {
      const long long sx = static_cast<long long>(x) * block.width / dw;
      const std::uint32_t v = block.pixels[static_cast<std::size_t>(sy * block.width + sx)] ^ invert;
      *out++ = static_cast<unsigned char>((v >> 16) & 0xFF);
      *out++ = static_cast<unsigned char>((v >> 8) & 0xFF);
      *out++ = static_cast<unsigned char>(v & 0xFF);
    }
  }
  wxBitmap bitmap(image);
  if (!bitmap.IsOk()) return 0;
  wxMemoryDC source(bitmap);
  const bool drawn = dc_.StretchBlit(dest.left, dest.top, dest.Width(), dest.Height(), &source, 0, 0,
                                     dw, dh, wxCOPY);
  source.SelectObject(wxNullBitmap);
  return drawn ? block.height : 0;
}

}  // namespace platform
