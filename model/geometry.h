// Points and rectangles of the configuration model in drawing units (one rack
// unit is 6 units; y grows downwards, so a component's bottom edge is its
// largest y). A model rectangle is the rectangle the drawing seam takes, so
// it is drawn as it is.
#pragma once

#include "foundation/draw_context.h"

namespace model {

struct CPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CPoint&) const = default;
};

/// Right and bottom lie outside the rectangle, as on a device context.
using CRect = foundation::DrawRect;

}  // namespace model
