// The floor: components that stand outside the racks (servers on the floor,
// consoles, UPSs). It lays them out in rows from the bottom right towards the
// left, rows stacked upwards, and lists them for the workspace report.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/dlist.h"
#include "model/config_area.h"

struct _MK_ITEMWRK;

class CFloorArea : public CConfigArea {
 public:
  /// The floor takes objects while it holds at most this many; the next is
  /// refused with 0x10000002.
  static constexpr std::size_t kMaxObjectsBeforeAdd = 1024;
  /// Room kept free at the right and at the bottom of the layout rectangle,
  /// and between objects and rows (drawing units).
  static constexpr int kRightMargin = 30;
  static constexpr int kBottomMargin = 10;
  static constexpr int kGap = 10;

  /// An empty floor named "Floor", image 25, layout origin (30, 10).
  CFloorArea();

  // --- CVisualObject --------------------------------------------------------

  /// The current object becomes `object` (also null); the floor becomes the
  /// current area.
  void SelectObject(CVisualObject* object) override;
  /// True only for "FLOOR".
  bool IsA(std::string_view typeName, bool searchChildren) const override;
  /// Places the object at the next place of the row layout and takes it: 7;
  /// 0x10000002 when the floor already holds more than 1024 objects (nothing
  /// changes), 0x10000001 for an object that another one holds. The names and
  /// the range are not used.
  int AddChild(IComponent* child, const CNameList& names = {}, float low = 0.0f, float high = 0.0f,
               bool range = false) override;
  int InsertChild(IComponent* child, const CNameList& names) override;
  std::string GetTooltipText(const model::CPoint* point) const override;
  /// A new floor without configuration.
  std::unique_ptr<CVisualObject> CreateSame() const override;

  // --- The floor's own operations ------------------------------------------

  /// The floor program decides (the rule manager's RunFloorRules); its result,
  /// 0 without a configuration or rule manager.
  int PlaceObject(IComponent* object) override;
  /// Appends a workspace-report line (part number, description, "New") for
  /// every component on the floor (masks 7 and 29, at any depth); 0.
  int AddFloorItems(DLIST<_MK_ITEMWRK>& list) const;

  /// Stores the rectangle the floor view shows; the layout starts anew at its
  /// bottom right (origin: width − 30, height − 10), in the first row.
  void SetLayoutRect(int left, int top, int right, int bottom);
  /// Lays every object out again, in list order.
  void ArrangeObjects();

 private:
  // Moves the cursor past an object of that size, opening a new row when the
  // object does not fit left of it.
  void AdvanceCursor(int width, int height);
  void PlaceAtCursor(IComponent& object);

  model::CPoint cursor_;
  unsigned rowHeight_ = 0;
  model::CRect layoutRect_;
};
