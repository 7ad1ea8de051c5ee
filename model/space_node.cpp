/*
 * Keeps a tree of mounting slots and works out where a component fits, which nodes it holds and
 * where each node is drawn. Searches go down through the children, while a change of availability
 * climbs the up_ links to correct the free-item counts and the SFreeRoom tally. Allocate only
 * gathers candidates in a run; AddOccupant is what takes a node. Rectangles are stored relative to
 * a shared SLayoutOrigin and brought up to date when read, or just before a position or capacity
 * changes. The constructors build the whole tree first, and TrackFreeRoom and FollowOrigin attach
 * the shared records afterwards.
 */
#include "model/space_node.h"

#include <algorithm>

#include "catalog/tspace_option.h"
#include "foundation/dib.h"
#include "foundation/status_codes.h"
#include "model/icomponent.h"
#include "model/units.h"

// A depth item starts as its own single free item; a box starts at zero and gains its children's
// counts in BuildChildren.
CSpaceNode::CSpaceNode(int kind, int childKind, float capacity)
    : kind_(kind), childKind_(childKind), freeItems_(kind == kDepthItem ? 1 : 0), capacity_(capacity) {}

CSpaceNode::~CSpaceNode() = default;

template <class Child>
void CSpaceNode::BuildChildren(const CTSpaceOption& option) {
  double sum = 0.0;  // see CSpaceList::Build
  children_.reserve(option.GetChildren().size());
  for (const auto& childOption : option.GetChildren()) {
    auto child = std::make_unique<Child>(*childOption);
    // The position is the far edge, so the child's own capacity is added first: sizes 300 and 200
    // give positions 300 and 500. An unlimited child has capacity -1 and so lowers the sum by 1.
    sum += child->GetCapacity();
    child->SetPosition(static_cast<float>(sum));
    child->up_ = this;
    freeItems_ += child->freeItems_;
    children_.push_back(std::move(child));
  }
}

int CSpaceNode::CollectFreeByName(std::string_view name, std::vector<CSpaceNode*>& out) {
  int result = 0;
  // The codes are ORed, so one result can report both an item added to `out` and an occupied one.
  for (const auto& child : children_) result |= child->CollectFreeByName(name, out);
  return result;
}

void CSpaceNode::Layout(int, int, const model::CRect&) {}

void CSpaceNode::Release(const IComponent* component) {
  for (const auto& child : children_) child->Release(component);
  const auto it = std::find(occupants_.begin(), occupants_.end(), component);
  if (it != occupants_.end()) {
    occupants_.erase(it);
    SetAvailable(true);
  }
}

bool CSpaceNode::Contains(int, int) const { return false; }

void CSpaceNode::SetAvailable(bool available) {
  // A repeated call must stop here, or the counts up the chain would move twice for one change.
  if (available == available_) return;
  CSpaceNode* top = this;
  while (top->up_ != nullptr) top = top->up_;
  // The top node's share depends on values changed below, so it is taken back first and added
  // again at the end. For a 100 mm height box, taking its last free item gives -100 and then
  // nothing, as freeItems_ is 0; with another item still free it gives -100 and +100.
  top->TallyRoom(-1);
  available_ = available;
  if (kind_ == kDepthItem) {
    const int change = available ? 1 : -1;
    for (CSpaceNode* node = this; node != nullptr; node = node->up_) node->freeItems_ += change;
    if (top->room_ != nullptr) top->room_->items += change;
  }
  top->TallyRoom(+1);
}

void CSpaceNode::SetCapacity(float mm) {
  // A layout already asked for must use the old capacity, so it is settled before the value
  // changes.
  if (origin_ != nullptr) origin_->WillChange();
  TallyRoom(-1);
  capacity_ = mm;
  TallyRoom(+1);
}

void SLayoutOrigin::Settle() {
  if (!pending) return;
  pending = false;
  // Laying out from corner (0, 0) makes the stored rectangles relative; GetRect adds the corner.
  // `boxes` must be set by the time `pending` is.
  for (const auto& box : *boxes) box->Layout(0, 0, model::CRect{});
  stale = false;
}

model::CRect CSpaceNode::GetRect() const {
  if (origin_ == nullptr || !origin_->laidOut) return rect_;
  // Reading may run the pending layout, which rewrites rect_, so this comes before rect_ is used.
  origin_->Settle();
  // A height box spans no width and a width box no height: each moves along
  // the axes its layout placed it on.
  const int dx = kind_ == kHeightBox ? 0 : origin_->x;
  const int dy = kind_ == kWidthBox ? 0 : origin_->y;
  return {rect_.left + dx, rect_.top + dy, rect_.right + dx, rect_.bottom + dy};
}

void CSpaceNode::FollowOrigin(SLayoutOrigin* origin) {
  origin_ = origin;
  for (const auto& child : children_) child->FollowOrigin(origin);
}

// To be called once for a given room, since a further call would count the subtree in again.
void CSpaceNode::TrackFreeRoom(SFreeRoom* room) {
  room_ = room;
  room->items += freeItems_;
  TallyRoom(+1);
}

// Callers take the share back before changing available_, freeItems_ or capacity_ and add it
// afterwards, so that the same amount leaves as once came in. A capacity of 0 adds to neither
// total.
void CSpaceNode::TallyRoom(int sign) {
  if (room_ == nullptr || !available_ || freeItems_ == 0) return;
  if (capacity_ == kUnlimited)
    room_->unlimited += sign;
  else if (capacity_ > 0.0f)
    room_->height += sign * static_cast<double>(capacity_);
}

void CSpaceNode::AddOccupant(IComponent* component) {
  occupants_.push_back(component);
  SetAvailable(false);
}

namespace {
// These stand in for nodes without an option. The getters return references, so the objects must
// outlive the call.
const CNameList kNoNames;
const std::string kNoText;
}  // namespace

const CNameList& CSpaceNode::GetAcceptedNames() const {
  return option_ != nullptr ? option_->GetTypeNames() : kNoNames;
}

const std::string& CSpaceNode::GetName() const { return option_ != nullptr ? option_->GetName() : kNoText; }

const std::string& CSpaceNode::GetLabel() const {
  if (ownsLabel_) return label_;
  return option_ != nullptr ? option_->GetDescription() : kNoText;
}

int CSpaceNode::GetGuiLocation() const { return option_ != nullptr ? option_->GetGuiLocation() : 0; }

std::string& CSpaceNode::OwnLabel() {
  if (!ownsLabel_) {
    // The text is copied before the flag is set: with ownsLabel_ already true, GetLabel would
    // return label_ itself and the description would be lost.
    label_ = GetLabel();
    ownsLabel_ = true;
  }
  return label_;
}

bool CSpaceNode::AcceptsName(std::string_view name) const {
  const CNameList& names = GetAcceptedNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void CSpaceNode::CollectHolders(const IComponent* component, std::vector<CSpaceNode*>& out) {
  for (const auto& child : children_) child->CollectHolders(component, out);
  if (std::find(occupants_.begin(), occupants_.end(), component) != occupants_.end()) out.push_back(this);
}

CSpaceNode* CSpaceNode::FindByName(std::string_view name) {
  if (GetName() == name) return this;
  for (const auto& child : children_) {
    if (CSpaceNode* found = child->FindByName(name)) return found;
  }
  return nullptr;
}

void CSpaceNode::Reserve() {
  SetAvailable(false);
  OwnLabel() += kReservedSuffix;
}

void CSpaceNode::Unreserve() {
  SetAvailable(true);
  std::string& label = OwnLabel();
  // Each search starts from the front again, so a label reserved twice, "A - RESERVED - RESERVED",
  // ends as "A".
  for (std::size_t at = label.find(kReservedSuffix); at != std::string::npos; at = label.find(kReservedSuffix))
    label.erase(at, kReservedSuffix.size());
}

void CSpaceNode::DrawReserved(foundation::IDrawContext& dc, int x, int y, int zoom, const CDib* picture) const {
  if (picture == nullptr || !picture->IsValid()) return;
  picture->Draw(dc, model::ZoomRect(GetRect(), x, y, zoom));
}

bool CSpaceNode::AllocateChildren(const IComponent& component, float adjust, std::vector<CSpaceNode*>& run,
                                  float need, const CNameList& names) {
  // A component spanning several boxes takes, in each later box, the columns
  // (and slots) at or beyond the first one it took in an earlier box.
  float start = 0.0f;
  bool seen = false;
  for (const CSpaceNode* node : run) {
    if (node->kind_ != childKind_) continue;
    start = seen ? std::min(start, node->position_) : node->position_;
    seen = true;
  }
  // What earlier boxes gathered stays when a candidate here fails: the run
  // goes back to this mark, never further, so a component spanning boxes is
  // recorded in every slot it takes.
  const std::size_t mark = run.size();
  // With a need of 600 and three children of 300, the first two complete it. If the second fails,
  // the count returns to 600; the third leaves 300 missing, so the run is cut back and the result
  // is false.
  float remaining = need;
  for (const auto& child : children_) {
    // Without a node of their kind in the run every child is a candidate, also
    // one of unlimited capacity, whose running sum is negative.
    if (seen && child->position_ < start) continue;
    if (child->available_ && child->HasFreeItem() && child->Allocate(component, adjust, run, names)) {
      // The child's own Allocate has already added to the run, so a width box stands after its
      // depth items there.
      run.push_back(child.get());
      remaining -= child->capacity_;
      if (remaining <= 0.0f || child->capacity_ == kUnlimited) return true;
    } else {
      remaining = need;
      run.resize(mark);
    }
  }
  run.resize(mark);
  return false;
}

CSpaceHeightBox::CSpaceHeightBox(const CTSpaceOption& option) : CSpaceNode(kHeightBox, kWidthBox, option.GetSize()) {
  BuildChildren<CSpaceWidthBox>(option);
  SetRect({0, 0, 0, model::Px(GetCapacity())});
}

void CSpaceHeightBox::Layout(int x, int y, const model::CRect&) {
  // Position less capacity is the near edge, and y falls going upwards: after a 100 mm box, a 50
  // mm box at position 150 has its bottom Px(100) above y.
  const int lower = y - model::Px(GetPosition() - GetCapacity());
  SetRect({0, lower - StoredRect().Height(), 0, lower});
  for (const auto& width : Children()) width->Layout(x, lower, StoredRect());
}

CSpaceNode* CSpaceHeightBox::NodeAt(int x, int y) {
  for (const auto& width : Children()) {
    // Edges count as inside, so a point on an edge shared by two width boxes goes to the earlier
    // one. The y coordinate is not tested here; that is left to this box's own Contains.
    if (width->Contains(x, y)) return width->NodeAt(x, y);
  }
  return this;
}

bool CSpaceHeightBox::Contains(int, int y) const { return GetRect().top <= y && y <= GetRect().bottom; }

bool CSpaceHeightBox::Allocate(const IComponent& component, float adjust, std::vector<CSpaceNode*>& run,
                               const CNameList& names) {
  return AllocateChildren(component, adjust, run, component.GetWidth(), names);
}

CSpaceWidthBox::CSpaceWidthBox(const CTSpaceOption& option) : CSpaceNode(kWidthBox, kDepthItem, option.GetSize()) {
  BuildChildren<CSpaceDepthItem>(option);
  SetRect({0, 0, model::Px(GetCapacity()), 0});
}

void CSpaceWidthBox::Layout(int x, int y, const model::CRect& heightBox) {
  const int left = x + model::Px(GetPosition() - GetCapacity());
  const int width = StoredRect().Width();
  SetRect({left, 0, left + width, 0});
  // The cell crosses this column with the height box's row, since neither box's own rectangle has
  // both extents.
  const model::CRect cell{left, heightBox.top, left + width, heightBox.bottom};
  for (const auto& depth : Children()) depth->Layout(left, y, cell);
}

CSpaceNode* CSpaceWidthBox::NodeAt(int, int) {
  // The depth items share one cell, so a point cannot tell them apart and the first stands for
  // them.
  return Children().empty() ? this : Children().front().get();
}

bool CSpaceWidthBox::Contains(int x, int) const { return GetRect().left <= x && x <= GetRect().right; }

bool CSpaceWidthBox::Allocate(const IComponent& component, float adjust, std::vector<CSpaceNode*>& run,
                              const CNameList& names) {
  return AllocateChildren(component, adjust, run, component.GetDepth() + adjust, names);
}

CSpaceDepthItem::CSpaceDepthItem(const CTSpaceOption& option) : CSpaceNode(kDepthItem, 0, option.GetSize()) {
  option_ = &option;
}

int CSpaceDepthItem::CollectFreeByName(std::string_view name, std::vector<CSpaceNode*>& out) {
  // An item already in `out` gives 0 before its occupants are looked at, so repeated calls can
  // share one vector without duplicates.
  if (!AcceptsName(name) || std::find(out.begin(), out.end(), this) != out.end()) return 0;
  if (HasOccupant()) return status::kSpaceOccupied;
  out.push_back(this);
  return status::kFreeSpaceCollected;
}

void CSpaceDepthItem::Layout(int, int, const model::CRect& cell) { SetRect(cell); }

// Availability and depth are not checked here: AllocateChildren tests the first before this call
// and adds up the second after it.
bool CSpaceDepthItem::Allocate(const IComponent&, float, std::vector<CSpaceNode*>&, const CNameList& names) {
  return names.empty() || std::any_of(names.begin(), names.end(), [this](const std::string& n) { return AcceptsName(n); });
}
