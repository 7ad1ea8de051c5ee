// The drawable base of everything a configuration shows: its two areas and
// every placed component. It holds the rectangle, the name, the two status
// words that collect walks filter on, the owned mounting spaces and the parent
// link, and declares the operations through which the configuration, the views,
// the rule engine and the file readers walk, hit-test, place and draw the tree
// without knowing its concrete classes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/geometry.h"

class CConfiguration;
class CModelServices;
class CSimpleData;
class CSpaceList;
class CSpaceNode;
class IComponent;
struct SCablePoint;
struct SCableRoute;

namespace foundation {
class IDrawContext;
}

/// Names of mounting spaces or option names a placement is restricted to;
/// empty means no restriction.
using CNameList = std::vector<std::string>;

class CVisualObject {
 public:
  /// Who added an object: the user, or the rule engine (Build, placement rules).
  enum AddedBy { kAddedByUser = 0, kAddedByRules = 1 };

  CVisualObject();
  virtual ~CVisualObject();
  CVisualObject(const CVisualObject&) = delete;
  CVisualObject& operator=(const CVisualObject&) = delete;

  // --- Operations every kind supplies ------------------------------------

  /// Takes `child` out of this object's lists without deleting it; the caller
  /// owns it afterwards. Nothing for an object that is not held here.
  virtual void RemoveChild(IComponent* child) = 0;
  /// Appends, depth first and each before its own descendants, every held
  /// component that meets both masks (see MeetsMasks).
  virtual void CollectDescendants(std::vector<IComponent*>& out, int extMask, int intMask) const = 0;
  /// As CollectDescendants, also covering associated components and option
  /// children.
  virtual void CollectDescendantsAll(std::vector<IComponent*>& out, int extMask, int intMask) const = 0;
  /// CollectDescendantsAll here; areas add their appended objects.
  virtual void CollectAll(std::vector<IComponent*>& out, int extMask, int intMask) const;
  /// Appends the nodes of the parent's mounting spaces this object occupies;
  /// nothing here.
  virtual void GetOccupiedSpaces(std::vector<CSpaceNode*>& out) const;
  /// Makes this object the configuration's selected object.
  virtual void Select() = 0;
  /// One step of the upward walk that gathers a cable's route points (mm);
  /// areas end the walk.
  virtual void AddPathStep(std::vector<SCablePoint>& path, const IComponent* origin,
                           SCableRoute& route) const = 0;
  /// Takes the object out of its parent; nothing here.
  virtual void Detach();
  /// Places the object with its bottom-left corner at (x, y), drawing units.
  virtual void MoveTo(int x, int y) = 0;
  /// Stores the parent (not owned; null at the top).
  virtual void SetParent(CVisualObject* parent);
  /// Containers keep the side-wall bay count; nothing here.
  virtual void SetBays(int bays);
  /// Passes a selection up to the area that keeps it.
  virtual void SelectObject(CVisualObject* object) = 0;
  /// Fills this object with copies of the source's components.
  virtual void CopyContentsFrom(const CVisualObject& source) = 0;
  /// True when the object is of that kind ("SUITE", "RACK", "COMPONENT",
  /// "GID_" + gid, ...; exact case); with `searchChildren` also when a held
  /// component is.
  virtual bool IsA(std::string_view typeName, bool searchChildren) const = 0;
  /// True when the point (drawing units) lies on the object or what it holds.
  virtual bool HitTest(const model::CPoint& point) const = 0;
  /// The "hdguiloc" code: 1 leaves the object's own label out of tooltips.
  virtual int GetHideGuiLocation() const = 0;
  /// The side-wall bay count; 0 here.
  virtual int GetBays() const;
  /// Places `child` here, in the named spaces when `names` is not empty; with
  /// `range` only between the EIA units `low` and `high`. 0 or 7 means this
  /// object took ownership of the child; any other result (0x10000001 does not
  /// fit, 0x1000000c too heavy, ...) leaves it with the caller.
  virtual int AddChild(IComponent* child, const CNameList& names = {}, float low = 0.0f,
                       float high = 0.0f, bool range = false) = 0;
  /// AddChild with the names and no EIA range.
  virtual int InsertChild(IComponent* child, const CNameList& names);
  /// True only when AddChild and InsertChild would refuse `child` with these
  /// names, whatever the range, and change nothing; false when only a try can
  /// tell (here always).
  virtual bool RefusesAtOnce(const IComponent& child, const CNameList& names) const;
  /// True only when RefusesAtOnce holds, with these names, for every child
  /// that needs a space (internal status other than 2) and has base `base`,
  /// whatever its size; false when it may not (here always).
  virtual bool RefusesAllAtOnce(int base, const CNameList& names) const;
  /// The tooltip text; `point` (drawing units) may be null.
  virtual std::string GetTooltipText(const model::CPoint* point) const = 0;
  virtual std::string GetDescription() const = 0;
  /// The configuration that owns the object: the areas answer theirs, every
  /// other object null (walk up with FindConfiguration).
  virtual CConfiguration* GetConfiguration() const = 0;
  virtual model::CRect GetRect() const;
  /// The object that holds the option item, or null.
  virtual CVisualObject* FindDataItemHolder(const CSimpleData* item) = 0;
  /// The object that directly holds `object` (as a child or an associated
  /// component), searching the whole subtree; null when none.
  virtual CVisualObject* FindHolder(const CVisualObject* object) = 0;
  /// The objects held directly, in order (a copy; the object keeps owning them).
  virtual std::vector<IComponent*> GetObjectList() const = 0;
  /// A new, empty object of the same kind; never null for a component.
  virtual std::unique_ptr<CVisualObject> CreateSame() const = 0;
  /// The deepest object under the point.
  virtual CVisualObject* ObjectFromPoint(int x, int y) = 0;
  /// The services object of the tree: here the parent's (null at the top);
  /// the areas answer their configuration's.
  virtual CModelServices* GetServices() const;
  /// This object as a component; null for the areas. A cast without the cost
  /// of a run-time type search, for the walks of placements and rule runs.
  virtual IComponent* AsComponent() { return nullptr; }
  virtual const IComponent* AsComponent() const { return nullptr; }

  // --- Plain accessors -----------------------------------------------------

  CVisualObject* GetParent() const { return parent_; }
  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int GetStatusExt() const { return statusExt_; }
  void SetStatusExt(int status) { statusExt_ = status; }
  int GetStatusInt() const { return statusInt_; }
  void SetStatusInt(int status) { statusInt_ = status; }
  int GetAddedBy() const { return addedBy_; }
  void SetAddedBy(int addedBy) { addedBy_ = addedBy; }
  /// The object's mounting spaces; null when it has none.
  CSpaceList* GetSpaceList() const { return spaces_.get(); }
  void SetRect(int left, int top, int right, int bottom) { rect_ = {left, top, right, bottom}; }
  void SetRect(const model::CRect& rect) { rect_ = rect; }
  /// True when (external status & extMask) and (internal status & intMask)
  /// are both non-zero: the test of every collect walk.
  bool MeetsMasks(int extMask, int intMask) const {
    return (statusExt_ & extMask) != 0 && (statusInt_ & intMask) != 0;
  }

  // --- Drawing ---------------------------------------------------------------

  /// Frames the rectangle, moved by (-x, -y) and zoomed, one unit wide in
  /// `colour` (0x00RRGGBB): the mark of the selected component.
  void DrawFrame(foundation::IDrawContext& dc, int x, int y, std::uint32_t colour, int zoom) const;

  // --- Tree walks ------------------------------------------------------------

  /// The nearest ancestor (parent first) that IsA the type without searching
  /// children; null when none.
  CVisualObject* FindAncestor(std::string_view typeName) const;
  /// This object, or for a "BOARD_ITEM" its "MOTHER_BOARD" ancestor (null
  /// when it has none).
  const CVisualObject* GetHostComponent() const;
  CVisualObject* GetHostComponent();
  /// Appends the parent, the grandparent and so on, nearest first.
  void GetAncestors(std::vector<CVisualObject*>& out) const;
  /// The configuration of the first object up the parent chain that names
  /// one; null outside a configuration.
  CConfiguration* FindConfiguration() const;

  // --- Mounting spaces (each does nothing without a space list) ------------

  /// The rectangle of the innermost space under the point; the object's own
  /// rectangle when there is no list or no space there.
  model::CRect GetSpaceRectAt(int x, int y) const;
  /// Reserves, or frees, the space(s) at the point.
  void ReserveLocation(int x, int y);
  void FreeLocation(int x, int y);
  /// Appends the reserved spaces.
  void GetReservedSpaces(std::vector<CSpaceNode*>& out) const;
  /// Appends the rows of spaces the list finds at the level of a free space.
  void CollectSpaceRows(std::vector<CSpaceNode*>& out) const;
  /// Reserves the space of that name (a reserved location read from a file);
  /// nothing when there is none.
  void ReserveSpaceByName(std::string_view name);
  /// Appends every space node of this object that holds `child`.
  void CollectSpacesOf(const IComponent* child, std::vector<CSpaceNode*>& out) const;

  // --- Texts -----------------------------------------------------------------

  /// The location the views, reports and explorer show ("A\\S12-13"); empty
  /// for an object without a parent.
  std::string GetLocation() const;
  /// The backslash path from the area down to this object, without leading or
  /// trailing backslashes.
  std::string GetLocationPath() const;
  /// This object's position text in its parent's mounting spaces; empty when
  /// the parent is no component with spaces.
  std::string GetPositionText() const;
  /// "-" and the last slot's description for a card spanning several slots;
  /// empty otherwise.
  std::string GetBoardSpanSuffix() const;
  /// The workspace views' tooltip at the point: this object's, or its
  /// parent's where its catalog hides its own location.
  std::string GetTooltipTextAt(const model::CPoint& point) const;

 protected:
  /// Gives the object its mounting spaces (containers, at construction).
  void SetSpaceList(std::unique_ptr<CSpaceList> spaces);
  /// The rectangle as stored (drawing units at full size).
  const model::CRect& Rect() const { return rect_; }

 private:
  // First, beside the table pointer, what the walks over many objects read of
  // each: the status words, a component's mounting base and the parent (which
  // parts are free and which targets refuse them at once), the spaces and the
  // rectangle (moving a rack with everything it holds).
  int statusExt_ = 0;
  int statusInt_ = 0;

 protected:
  int base_ = 0;        // the placed component's mounting base code (IComponent::GetBase)
  int runtimeId_ = -1;  // the placed component's run-time identifier; -1 not registered

 private:
  CVisualObject* parent_ = nullptr;
  std::unique_ptr<CSpaceList> spaces_;
  model::CRect rect_;
  int addedBy_ = kAddedByUser;
  std::string name_;
};
