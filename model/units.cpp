#include "model/units.h"

#include <algorithm>

namespace model {

int Px(float mm) {
  // In double: the float length is exact there, and the result is truncated,
  // not rounded down, so negative offsets keep their magnitude.
  return static_cast<int>(static_cast<double>(mm) * 6.0 / 44.45 + 0.5);
}

int ClampZoom(int zoom) { return std::clamp(zoom, kMinZoom, kMaxZoom); }

CRect ZoomRect(const CRect& rect, int x, int y, int zoom) {
  const int z = ClampZoom(zoom);
  const auto scale = [z](int v) { return v * z / 10; };
  return {scale(rect.left - x), scale(rect.top - y), scale(rect.right - x), scale(rect.bottom - y)};
}

}  // namespace model
