// The mounting spaces of one container, built from its catalog empty-space row:
// it decides where a component goes (a contiguous run along the height, in EIA
// units for racks, with matching columns and depth slots), answers which space
// lies under a point, keeps the reserved spaces, and makes the position texts
// that reports, views and files show.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/space_node.h"

class CTEmptySpace;
class IComponent;

class CSpaceList {
 public:
  /// Placement names that ask for the boxes at the component's "eiadpos".
  static constexpr std::string_view kEiaLimit = "EIA_LIMIT";

  /// Empty, base code 0; `owner` (not owned) is the container.
  explicit CSpaceList(IComponent* owner);
  virtual ~CSpaceList();
  CSpaceList(const CSpaceList&) = delete;
  CSpaceList& operator=(const CSpaceList&) = delete;

  /// Builds one height box per height option, bottom to top, on a new list;
  /// the base code becomes the row's "base".
  void Build(const CTEmptySpace& row);
  /// Finds room for the component and records it there: 0 placed (its
  /// offsets, positions and drawn size set, moved to the owner's corner),
  /// 0x10000001 does not fit (nothing changed). `low`, `high` are EIA units,
  /// used when `range`; "EIA_LIMIT" among the names picks the boxes at the
  /// component's "eiadpos". The caller's names are not changed.
  int Place(IComponent* component, const CNameList& names, float low, float high, bool range);
  /// False when no depth item is free: then every placement refuses.
  bool HasFreeSpace() const { return room_.items > 0; }
  /// False when the available boxes that hold a free item are together lower
  /// than `height` mm (less the tolerance of a run): then a placement of that
  /// height refuses. True with a free box of unlimited capacity.
  bool MayHold(float height) const;
  /// Frees every node the component occupies.
  void Release(const IComponent* component);
  /// Turns the spaces to `code`; nothing when it is the current code or both
  /// are non-zero.
  void SetBase(int code);
  /// Lays the boxes out for the owner's bottom-left corner (x, y).
  void Layout(int x, int y);
  /// The innermost node at the point; null when no height box holds y.
  CSpaceNode* SpaceFromPoint(int x, int y) const;
  /// The height boxes, bottom to top.
  const std::vector<std::unique_ptr<CSpaceHeightBox>>& GetSpaces() const { return spaces_; }
  int GetBase() const { return base_; }
  /// The reserved depth items (not owned).
  const std::vector<CSpaceNode*>& GetReservedSpaces() const { return reserved_; }
  /// Appends every node that holds the component, children before parents.
  void CollectHolders(const IComponent* component, std::vector<CSpaceNode*>& out) const;
  /// Appends the node at the point and the free items that accept the first
  /// of its names (from the last) that any item accepts.
  void CollectSpacesAt(int x, int y, std::vector<CSpaceNode*>& out) const;
  /// Reserves, or frees, what CollectSpacesAt gathers at the point.
  void ReserveAt(int x, int y);
  void FreeAt(int x, int y);
  /// The first node named `name`, depth first through the boxes; null when none.
  CSpaceNode* FindByName(std::string_view name) const;
  /// Reserves the node named `name` (a location read from a file); false when
  /// there is none.
  bool ReserveByName(std::string_view name);
  /// Makes the nodes named as the source's reserved ones unavailable and
  /// lists them as reserved (their labels unchanged).
  void CopyReservations(const CSpaceList& source);
  /// Draws every reserved node with the reserved picture.
  void DrawReserved(foundation::IDrawContext& dc, int x, int y, int zoom) const;
  /// The height boxes holding a free depth item level with an earlier free
  /// one; rebuilt on each call.
  const std::vector<CSpaceNode*>& CollectRows();

  /// The first holder's label; empty when nothing holds the component.
  std::string GetPositionLabel(const IComponent* component) const;
  /// "first-last" of the holders' labels; a single holder accepting a "_L" or
  /// "_R" name adds "\\Side L" or "\\Side R"; empty without holders.
  std::string GetPositionRange(const IComponent* component) const;
  /// The label of the 8- or 16-cell table row whose cells all occur among the
  /// holders' numbers; empty for other counts or no match.
  std::string GetTablePositionLabel(const IComponent* component) const;

 private:
  std::vector<CSpaceHeightBox*> Candidates(const IComponent& component, CNameList& names, float low,
                                           float high, bool range) const;
  void ApplyPlacement(IComponent& component, const std::vector<CSpaceNode*>& run, float adjust) const;

  IComponent* owner_;
  int base_ = 0;
  std::vector<std::unique_ptr<CSpaceHeightBox>> spaces_;
  std::vector<CSpaceNode*> reserved_;
  std::vector<CSpaceNode*> rows_;
  // The free depth items (a run always ends in one) and the free height.
  SFreeRoom room_;
  // The owner's corner the nodes' rectangles are relative to.
  SLayoutOrigin origin_;
};
