// The pictures of catalog rows as the windows show them: a component's
// picture scaled to its drawing size in an image list, and an inverted copy of
// a bitmap for high contrast. Apart from the catalog library, which needs no
// display.
#pragma once

#include <memory>

class CTComponent;
class wxBitmap;
class wxImageList;

namespace catalogwx {

/// An image list of the component's drawing size (one rack unit is 6 units)
/// holding its upright picture stretched to that size, inverted when
/// `highContrast`; empty when the row has no readable picture or no size.
std::unique_ptr<wxImageList> BuildImageList(const CTComponent& row, bool highContrast);

/// A 32-bit copy of `bitmap`; every pixel inverted unless `keep`. An invalid
/// bitmap gives an invalid one.
wxBitmap InvertBitmap(const wxBitmap& bitmap, bool keep);

}  // namespace catalogwx
