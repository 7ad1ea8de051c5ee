/*
 * Each accepted call is stored as a record in the list of its kind, with that record's index in
 * calls_. Stretches and frames are then painted into canvas_, a row-by-row array that PixelAt
 * reads back. Records keep the rectangle as it was passed, while painting is clipped to the
 * canvas, so a picture drawn wholly outside still appears in the lists.
 */
#include "foundation/draw_context.h"

#include <cstddef>

namespace foundation {

// A negative size counts as 0 and gives an empty canvas. The canvas size is computed from width_
// and height_, so both must stay declared before canvas_.
CRecordingDrawContext::CRecordingDrawContext(int canvasWidth, int canvasHeight,
                                             std::uint32_t background)
    : width_(canvasWidth > 0 ? canvasWidth : 0),
      height_(canvasHeight > 0 ? canvasHeight : 0),
      canvas_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              background & 0xFFFFFFu) {}

int CRecordingDrawContext::StretchPixels(const DrawRect& dest, const PixelBlock& block,
                                         RasterOp op) {
  // A span shorter than width × height is refused before anything is recorded, because the
  // sampling below indexes it unchecked.
  if (dest.IsEmpty() || block.width <= 0 || block.height <= 0 ||
      block.pixels.size() < static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)) {
    return 0;
  }
  // The index is taken before the record is pushed, so it names the one about to be added.
  calls_.push_back(Call{Kind::kStretch, stretches_.size()});
  stretches_.push_back(Stretch{dest, block.width, block.height,
                               std::vector<std::uint32_t>(block.pixels.begin(), block.pixels.end()), op});
  const long long dw = dest.Width();
  const long long dh = dest.Height();
  for (int y = dest.top < 0 ? 0 : dest.top; y < dest.bottom && y < height_; ++y) {
    // The offset counts from dest.top, not from the first visible row, so clipping does not shift
    // the picture. Two source rows on four destination rows give 0, 0, 1, 1.
    const long long sy = (y - dest.top) * static_cast<long long>(block.height) / dh;
    for (int x = dest.left < 0 ? 0 : dest.left; x < dest.right && x < width_; ++x) {
      const long long sx = (x - dest.left) * static_cast<long long>(block.width) / dw;
      std::uint32_t value = block.pixels[static_cast<std::size_t>(sy * block.width + sx)];
      // The mask clears the top byte that the inversion sets: 0x102030 becomes 0xEFDFCF.
      if (op == RasterOp::kNotSourceCopy) value = ~value & 0xFFFFFFu;
      canvas_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = value;
    }
  }
  return block.height;
}

void CRecordingDrawContext::FrameRect(const DrawRect& rect, std::uint32_t colour) {
  if (rect.IsEmpty()) return;
  calls_.push_back(Call{Kind::kFrame, frames_.size()});
  frames_.push_back(Frame{rect, colour & 0xFFFFFFu});
  // Right and bottom are exclusive, so the far edges lie at minus one. Plot drops points outside
  // the canvas.
  for (int x = rect.left; x < rect.right; ++x) {
    Plot(x, rect.top, colour);
    Plot(x, rect.bottom - 1, colour);
  }
  for (int y = rect.top; y < rect.bottom; ++y) {
    Plot(rect.left, y, colour);
    Plot(rect.right - 1, y, colour);
  }
}

void CRecordingDrawContext::DrawText(const DrawRect& rect, std::string_view text, TextAlign align,
                                     std::uint32_t colour) {
  calls_.push_back(Call{Kind::kText, texts_.size()});
  texts_.push_back(Text{rect, std::string(text), align, colour & 0xFFFFFFu});
}

void CRecordingDrawContext::Plot(int x, int y, std::uint32_t value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  canvas_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      value & 0xFFFFFFu;
}

std::uint32_t CRecordingDrawContext::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
  return canvas_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace foundation
