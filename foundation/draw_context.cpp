#include "foundation/draw_context.h"

#include <cstddef>

namespace foundation {

CRecordingDrawContext::CRecordingDrawContext(int canvasWidth, int canvasHeight,
                                             std::uint32_t background)
    : width_(canvasWidth > 0 ? canvasWidth : 0),
      height_(canvasHeight > 0 ? canvasHeight : 0),
      canvas_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              background & 0xFFFFFFu) {}

int CRecordingDrawContext::StretchPixels(const DrawRect& dest, const PixelBlock& block,
                                         RasterOp op) {
  if (dest.IsEmpty() || block.width <= 0 || block.height <= 0 ||
      block.pixels.size() < static_cast<std::size_t>(block.width) * static_cast<std::size_t>(block.height)) {
    return 0;
  }
  stretches_.push_back(Stretch{dest, block.width, block.height,
                               std::vector<std::uint32_t>(block.pixels.begin(), block.pixels.end()), op});
  const long long dw = dest.Width();
  const long long dh = dest.Height();
  for (int y = dest.top < 0 ? 0 : dest.top; y < dest.bottom && y < height_; ++y) {
    const long long sy = (y - dest.top) * static_cast<long long>(block.height) / dh;
    for (int x = dest.left < 0 ? 0 : dest.left; x < dest.right && x < width_; ++x) {
      const long long sx = (x - dest.left) * static_cast<long long>(block.width) / dw;
      std::uint32_t value = block.pixels[static_cast<std::size_t>(sy * block.width + sx)];
      if (op == RasterOp::kNotSourceCopy) value = ~value & 0xFFFFFFu;
      canvas_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = value;
    }
  }
  return block.height;
}

std::uint32_t CRecordingDrawContext::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFFu;
  return canvas_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

}  // namespace foundation
