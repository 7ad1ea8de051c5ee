// Points and rectangles of the configuration model in drawing units (one rack
// unit is 6 units; y grows downwards, so a component's bottom edge is its
// largest y).
#pragma once

namespace model {

struct CPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CPoint&) const = default;
};

/// Right and bottom lie outside the rectangle, as on a device context.
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  /// True when left ≤ x < right and top ≤ y < bottom.
  bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
  bool operator==(const CRect&) const = default;
};

}  // namespace model
