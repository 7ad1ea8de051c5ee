#include "foundation/wx/wx_draw_context.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdlib>

namespace foundation {

namespace {

wxColour ToWx(std::uint32_t colour) {
  return wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

}  // namespace

CWxDrawContext::CWxDrawContext(wxDC& dc, bool highContrast, std::optional<bool> windowColourBlack)
    : dc_(dc), highContrast_(highContrast), windowBlack_(windowColourBlack) {}

bool CWxDrawContext::IsWindowColourBlack() const {
  if (windowBlack_) return *windowBlack_;
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  return window.Red() == 0 && window.Green() == 0 && window.Blue() == 0;
}

int CWxDrawContext::StretchPixels(const DrawRect& dest, const PixelBlock& block,
                                  RasterOp op) {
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
  const std::uint32_t invert = op == RasterOp::kNotSourceCopy ? 0xFFFFFFu : 0u;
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

void CWxDrawContext::FrameRect(const DrawRect& rect, std::uint32_t colour) {
  if (rect.IsEmpty()) return;
  // Four filled strips rather than an outline: a one-unit pen is smoothed
  // across two device pixels on some contexts, a filled strip never is.
  wxDCPenChanger pen(dc_, *wxTRANSPARENT_PEN);
  wxDCBrushChanger brush(dc_, wxBrush(ToWx(colour)));
  const int w = rect.Width();
  const int h = rect.Height();
  dc_.DrawRectangle(rect.left, rect.top, w, 1);
  dc_.DrawRectangle(rect.left, rect.bottom - 1, w, 1);
  dc_.DrawRectangle(rect.left, rect.top, 1, h);
  dc_.DrawRectangle(rect.right - 1, rect.top, 1, h);
}

void CWxDrawContext::DrawText(const DrawRect& rect, std::string_view text, TextAlign align,
                              std::uint32_t colour) {
  if (rect.IsEmpty() || text.empty()) return;
  const wxString line = wxString::FromUTF8(text.data(), text.size());
  wxDCTextColourChanger ink(dc_, ToWx(colour));
  wxDCClipper clip(dc_, rect.left, rect.top, rect.Width(), rect.Height());
  const wxCoord width = dc_.GetTextExtent(line).GetWidth();
  wxCoord x = rect.left;
  if (align == TextAlign::kCentre) x = rect.left + (rect.Width() - width) / 2;
  else if (align == TextAlign::kRight) x = rect.right - width;
  dc_.DrawText(line, x, rect.top);
}

}  // namespace foundation
