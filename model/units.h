// Lengths, drawing units and zoom: one rack unit (U) is 44.45 mm and 6 drawing
// units; zoom is given in tenths of full size.
#pragma once

#include "model/geometry.h"

namespace model {

inline constexpr float kRackUnitMm = 44.45f;
inline constexpr int kMinZoom = 5;
inline constexpr int kMaxZoom = 20;

/// The drawing units of a length in millimetres: mm × 6 / 44.45 + 0.5,
/// truncated toward zero (88.9 gives 12, -600.075 gives -80).
int Px(float mm);

/// The zoom held to 5..20 tenths.
int ClampZoom(int zoom);

/// `rect` moved by (-x, -y), then each coordinate × zoom / 10 with the zoom
/// clamped first, truncated toward zero.
CRect ZoomRect(const CRect& rect, int x, int y, int zoom);

}  // namespace model
