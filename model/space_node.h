// The reservable nodes of a container's mounting spaces: height boxes hold
// width boxes, which hold depth items. A node has a size, a position along its
// parent's axis, an availability flag, the components that occupy it, children
// and a drawing rectangle; depth items also carry a name, a label and the
// names they accept. The kinds differ in how they are laid out, which child
// lies under a point and how a component is allocated among their children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/geometry.h"
#include "model/visual_object.h"

class CDib;
class CTSpaceOption;
class IComponent;

namespace foundation {
class IDrawContext;
}

/// What a space list keeps of its height boxes' free room, kept by the boxes
/// as their items are taken and freed: a full list, or one whose free boxes
/// together are lower than a component, refuses it without a search.
struct SFreeRoom {
  int items = 0;        // free depth items
  double height = 0.0;  // the positive capacities of the available boxes holding a free item
  int unlimited = 0;    // such boxes of unlimited capacity
};

class CSpaceHeightBox;

/// Where the nodes of one space list stand: each node keeps its rectangle
/// relative to the owner's corner, laid out again only when a position or a
/// capacity has changed since, and then only when a rectangle is read or the
/// next change comes: moving a rack with everything it holds writes one
/// corner per space list instead of every node, and a build that places a
/// thousand parts reads none of their spaces' rectangles.
struct SLayoutOrigin {
  int x = 0;
  int y = 0;
  bool laidOut = false;  // until the first layout the nodes keep their sizes only
  bool stale = true;     // the relative rectangles no longer follow the positions
  bool pending = false;  // a layout was asked while stale and is not done yet
  const std::vector<std::unique_ptr<CSpaceHeightBox>>* boxes = nullptr;  // the list's

  /// Does the pending layout, from the positions as they were when it was
  /// asked (every change of a position or capacity settles first).
  void Settle();
  /// Settles, then notes that the positions change.
  void WillChange() {
    Settle();
    stale = true;
  }
};

class CSpaceNode {
 public:
  enum Kind { kHeightBox = 1, kWidthBox = 2, kDepthItem = 3 };
  /// A node's capacity without limit: it completes any run by itself.
  static constexpr float kUnlimited = -1.0f;
  /// Appended to a depth item's label while it is reserved.
  static constexpr std::string_view kReservedSuffix = " - RESERVED";

  virtual ~CSpaceNode();
  CSpaceNode(const CSpaceNode&) = delete;
  CSpaceNode& operator=(const CSpaceNode&) = delete;

  /// Appends the depth items that accept `name`, are free and not yet in
  /// `out`: 0x20000002 when one was added, 0x10000009 when an accepting item is
  /// occupied, ORed over the children; 0 when none accepts it.
  virtual int CollectFreeByName(std::string_view name, std::vector<CSpaceNode*>& out);
  /// Places the node for its owner's bottom-left corner (x, y); `cell` is the
  /// rectangle the parent passes on.
  virtual void Layout(int x, int y, const model::CRect& cell);
  /// Frees every node of this subtree that `component` occupies.
  virtual void Release(const IComponent* component);
  /// The innermost node under the point: a height box's child that contains
  /// it (else the box), a width box's first depth item, a depth item itself.
  virtual CSpaceNode* NodeAt(int x, int y) = 0;
  /// Height boxes: top ≤ y ≤ bottom; width boxes: left ≤ x ≤ right; else false.
  virtual bool Contains(int x, int y) const;
  /// Finds room for the component among the children (boxes) or checks the
  /// names (depth items: true for no names or one it accepts); the nodes
  /// found are added to `run`. On failure `run` is as it was.
  virtual bool Allocate(const IComponent& component, float adjust, std::vector<CSpaceNode*>& run,
                        const CNameList& names) = 0;
  virtual void SetCapacity(float mm);

  /// The far edge along the parent's axis (mm): the capacities of the nodes
  /// of its list summed up to and including itself.
  float GetPosition() const { return position_; }
  void SetPosition(float mm) {
    if (origin_ != nullptr) origin_->WillChange();
    position_ = mm;
  }
  int GetKind() const { return kind_; }
  int GetChildKind() const { return childKind_; }
  /// The size in mm; kUnlimited for no limit.
  float GetCapacity() const { return capacity_; }
  bool IsAvailable() const { return available_; }
  void SetAvailable(bool available);
  /// Records an occupant (not owned) and makes the node unavailable.
  void AddOccupant(IComponent* component);
  const std::vector<IComponent*>& GetOccupants() const { return occupants_; }
  bool HasOccupant() const { return !occupants_.empty(); }
  const std::vector<std::unique_ptr<CSpaceNode>>& GetChildren() const { return children_; }
  /// Depth items: "EMPTY_SPACE", the option's families and its "gid"; empty
  /// for boxes.
  const CNameList& GetAcceptedNames() const;
  /// Exact, case-sensitive.
  bool AcceptsName(std::string_view name) const;
  /// Depth items: the option's "gid", the key of reserved locations in files.
  const std::string& GetName() const;
  /// Depth items: the option's "desc", with kReservedSuffix while reserved.
  const std::string& GetLabel() const;
  /// The drawing rectangle where the last layout put it (the sizes only
  /// before the first one).
  model::CRect GetRect() const;
  /// Depth items: "hdguiloc" (1 leaves the label out of tooltips).
  int GetGuiLocation() const;
  int GetBase() const { return base_; }
  void SetBase(int code) { base_ = code; }
  /// Appends, children first and in order, every node of the subtree that
  /// `component` occupies.
  void CollectHolders(const IComponent* component, std::vector<CSpaceNode*>& out);
  /// This node when its name equals `name` exactly, else the first match
  /// among the children, depth first; null when none.
  CSpaceNode* FindByName(std::string_view name);
  /// Unavailable, kReservedSuffix appended to the label.
  void Reserve();
  /// Available, every kReservedSuffix removed from the label.
  void Unreserve();
  /// Draws `picture` stretched into the zoomed rectangle; nothing without one.
  void DrawReserved(foundation::IDrawContext& dc, int x, int y, int zoom, const CDib* picture) const;
  /// False when no depth item of this subtree is free: nothing can be
  /// allocated here.
  bool HasFreeItem() const { return freeItems_ > 0; }
  /// A top node (a list's height box): from now on keeps `*room` (not
  /// owned) up to date with the free depth items of this subtree and with
  /// its own share of the free height, both counted in at once.
  void TrackFreeRoom(SFreeRoom* room);
  /// A list's node: from now on lays out relative to `*origin` (not owned),
  /// and so do its children.
  void FollowOrigin(SLayoutOrigin* origin);

 protected:
  CSpaceNode(int kind, int childKind, float capacity);
  // Builds one child per option, each positioned at the running sum of the
  // capacities so far.
  template <class Child>
  void BuildChildren(const CTSpaceOption& option);
  // Allocates `need` mm of consecutive children at or beyond the first run
  // node of their kind; a child that fails takes the run back to its state on
  // entry and the count starts again.
  bool AllocateChildren(const IComponent& component, float adjust, std::vector<CSpaceNode*>& run,
                        float need, const CNameList& names);
  std::vector<std::unique_ptr<CSpaceNode>>& Children() { return children_; }
  void SetRect(const model::CRect& rect) { rect_ = rect; }
  // The rectangle as stored: relative to the origin for a list's node.
  const model::CRect& StoredRect() const { return rect_; }

  // Depth items: the catalog option they were made from (not owned). Its
  // names and texts are read there rather than copied into every slot of
  // every rack: catalog rows do not change after loading and outlive the
  // components made from them.
  const CTSpaceOption* option_ = nullptr;

 private:
  // Made the label of its own once it is reserved; until then the option's
  // description is the label.
  std::string& OwnLabel();
  // A top node: adds (+1) or takes back (-1) its share of the list's free
  // height, which it has while it is available and holds a free item.
  void TallyRoom(int sign);

  std::string label_;
  bool ownsLabel_ = false;
  float position_ = 0.0f;
  int kind_;
  int childKind_;
  std::vector<IComponent*> occupants_;
  std::vector<std::unique_ptr<CSpaceNode>> children_;
  model::CRect rect_;
  bool available_ = true;
  // The free depth items of the subtree, kept up the chain of holders as
  // items come and go, so that a search passes over full boxes at once.
  int freeItems_;
  CSpaceNode* up_ = nullptr;     // the node whose children own this one
  SFreeRoom* room_ = nullptr;    // a top node's: its space list's tally
  SLayoutOrigin* origin_ = nullptr;  // a list's node: its list's corner
  float capacity_;
  int base_ = 0;
};

/// One height option: its width boxes side by side.
class CSpaceHeightBox final : public CSpaceNode {
 public:
  explicit CSpaceHeightBox(const CTSpaceOption& option);
  void Layout(int x, int y, const model::CRect& cell) override;
  CSpaceNode* NodeAt(int x, int y) override;
  bool Contains(int x, int y) const override;
  /// Allocates width boxes for the component's width.
  bool Allocate(const IComponent& component, float adjust, std::vector<CSpaceNode*>& run,
                const CNameList& names) override;
};

/// One width option: its depth items one behind the other, sharing one cell.
class CSpaceWidthBox final : public CSpaceNode {
 public:
  explicit CSpaceWidthBox(const CTSpaceOption& option);
  void Layout(int x, int y, const model::CRect& cell) override;
  CSpaceNode* NodeAt(int x, int y) override;
  bool Contains(int x, int y) const override;
  /// Allocates depth items for the component's depth plus `adjust`.
  bool Allocate(const IComponent& component, float adjust, std::vector<CSpaceNode*>& run,
                const CNameList& names) override;
};

/// One depth option: the slot a component occupies.
class CSpaceDepthItem final : public CSpaceNode {
 public:
  explicit CSpaceDepthItem(const CTSpaceOption& option);
  int CollectFreeByName(std::string_view name, std::vector<CSpaceNode*>& out) override;
  void Layout(int x, int y, const model::CRect& cell) override;
  CSpaceNode* NodeAt(int, int) override { return this; }
  bool Allocate(const IComponent& component, float adjust, std::vector<CSpaceNode*>& run,
                const CNameList& names) override;
};
