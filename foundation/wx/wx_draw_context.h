// The drawing seam on a wx device context: windows, memory bitmaps, printers.
#pragma once

#include <optional>

#include "foundation/draw_context.h"

class wxDC;

namespace foundation {

/// Draws on a wx device context that must outlive it. `highContrast` is the
/// application's answer (IAppServices::IsHighContrast); whether the window
/// background is black is asked of the system unless given.
class CWxDrawContext : public IDrawContext {
 public:
  CWxDrawContext(wxDC& dc, bool highContrast, std::optional<bool> windowColourBlack = std::nullopt);

  int StretchPixels(const DrawRect& dest, const PixelBlock& block, RasterOp op) override;
  void FrameRect(const DrawRect& rect, std::uint32_t colour) override;
  void DrawText(const DrawRect& rect, std::string_view text, TextAlign align,
                std::uint32_t colour) override;
  bool IsHighContrast() const override { return highContrast_; }
  bool IsWindowColourBlack() const override;

 private:
  wxDC& dc_;
  bool highContrast_;
  std::optional<bool> windowBlack_;
};

}  // namespace foundation
