/*
 * Implements the shared behaviour of objects in the drawn tree, mostly by following parent links
 * upward or by forwarding to the owned space list when there is one. Location texts are built in
 * layers: GetLocationPath recurses to the top and joins names with the results of GetPositionText,
 * and GetLocation puts the special cases and the card span suffix around that path. Building a
 * path can run naming rules on a parent, which may ask for locations again, so a per-thread stack
 * of objects being named breaks that loop.
 */
#include "model/visual_object.h"

#include <algorithm>
#include <vector>

#include "catalog/tcomponent.h"
#include "foundation/draw_context.h"
#include "model/icomponent.h"
#include "model/imported_item.h"
#include "model/model_services.h"
#include "model/rule_engines.h"
#include "model/space_list.h"
#include "model/units.h"

namespace {

// The objects whose naming rules are running on this thread: a naming program
// that asks for a location of the same object must not start itself again.
thread_local std::vector<const CVisualObject*> beingNamed;

// Pushes on construction and pops on destruction, so the entry also goes away when naming throws.
// The pop takes the last entry without looking at it, which is right only while guards are scoped
// locals that end in reverse order.
class CNamingGuard {
 public:
  explicit CNamingGuard(const CVisualObject* object) { beingNamed.push_back(object); }
  ~CNamingGuard() { beingNamed.pop_back(); }
  CNamingGuard(const CNamingGuard&) = delete;
  CNamingGuard& operator=(const CNamingGuard&) = delete;
  static bool IsNaming(const CVisualObject* object) {
    return std::find(beingNamed.begin(), beingNamed.end(), object) != beingNamed.end();
  }
};

// Skips quietly when the object is already being named, has no rule manager or is no component;
// the caller then reads whatever name is already there. The const is cast away because the rules
// take a modifiable component.
void RunNamingOnce(const CVisualObject& object) {
  if (CNamingGuard::IsNaming(&object)) return;
  CModelServices* services = object.GetServices();
  IRuleManager* rules = services != nullptr ? services->GetRuleManager() : nullptr;
  auto* component = dynamic_cast<IComponent*>(const_cast<CVisualObject*>(&object));
  if (rules == nullptr || component == nullptr) return;
  // Must come after the IsNaming test, which would otherwise find this very entry, and must live
  // until RunNaming returns.
  CNamingGuard guard(&object);
  rules->RunNaming(*component);
}

// Backslashes between other characters stay; a text of nothing but backslashes gives an empty one.
std::string TrimBackslashes(const std::string& text) {
  const std::size_t first = text.find_first_not_of('\\');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of('\\');
  return text.substr(first, last - first + 1);
}

}  // namespace

// Defined here rather than in the header, where CSpaceList is only declared: the unique_ptr member
// needs the complete type to delete it.
CVisualObject::CVisualObject() = default;
CVisualObject::~CVisualObject() = default;

void CVisualObject::CollectAll(std::vector<IComponent*>& out, int extMask, int intMask) const {
  CollectDescendantsAll(out, extMask, intMask);
}

void CVisualObject::GetOccupiedSpaces(std::vector<CSpaceNode*>&) const {}
void CVisualObject::Detach() {}
void CVisualObject::SetParent(CVisualObject* parent) { parent_ = parent; }
void CVisualObject::SetBays(int) {}
int CVisualObject::GetBays() const { return 0; }

int CVisualObject::InsertChild(IComponent* child, const CNameList& names) {
  return AddChild(child, names, 0.0f, 0.0f, false);
}

bool CVisualObject::RefusesAtOnce(const IComponent&, const CNameList&) const { return false; }
bool CVisualObject::RefusesAllAtOnce(int, const CNameList&) const { return false; }

model::CRect CVisualObject::GetRect() const { return rect_; }

CModelServices* CVisualObject::GetServices() const {
  return parent_ != nullptr ? parent_->GetServices() : nullptr;
}

void CVisualObject::SetSpaceList(std::unique_ptr<CSpaceList> spaces) { spaces_ = std::move(spaces); }

void CVisualObject::DrawFrame(foundation::IDrawContext& dc, int x, int y, std::uint32_t colour,
                              int zoom) const {
  dc.FrameRect(model::ZoomRect(rect_, x, y, zoom), colour);
}

// Starts at the parent, so the object itself is never the answer even when it is of that type.
CVisualObject* CVisualObject::FindAncestor(std::string_view typeName) const {
  for (CVisualObject* p = parent_; p != nullptr; p = p->parent_) {
    if (p->IsA(typeName, false)) return p;
  }
  return nullptr;
}

const CVisualObject* CVisualObject::GetHostComponent() const {
  return IsA("BOARD_ITEM", false) ? FindAncestor("MOTHER_BOARD") : this;
}

CVisualObject* CVisualObject::GetHostComponent() {
  return IsA("BOARD_ITEM", false) ? FindAncestor("MOTHER_BOARD") : this;
}

void CVisualObject::GetAncestors(std::vector<CVisualObject*>& out) const {
  for (CVisualObject* p = parent_; p != nullptr; p = p->parent_) out.push_back(p);
}

// Unlike FindAncestor this starts with the object itself, so an area finds its own configuration.
CConfiguration* CVisualObject::FindConfiguration() const {
  for (const CVisualObject* p = this; p != nullptr; p = p->parent_) {
    if (CConfiguration* configuration = p->GetConfiguration()) return configuration;
  }
  return nullptr;
}

model::CRect CVisualObject::GetSpaceRectAt(int x, int y) const {
  const CSpaceNode* node = spaces_ != nullptr ? spaces_->SpaceFromPoint(x, y) : nullptr;
  return node != nullptr ? node->GetRect() : rect_;
}

void CVisualObject::ReserveLocation(int x, int y) {
  if (spaces_ != nullptr) spaces_->ReserveAt(x, y);
}

void CVisualObject::FreeLocation(int x, int y) {
  if (spaces_ != nullptr) spaces_->FreeAt(x, y);
}

void CVisualObject::GetReservedSpaces(std::vector<CSpaceNode*>& out) const {
  if (spaces_ == nullptr) return;
  const auto& reserved = spaces_->GetReservedSpaces();
  out.insert(out.end(), reserved.begin(), reserved.end());
}

void CVisualObject::CollectSpaceRows(std::vector<CSpaceNode*>& out) const {
  if (spaces_ == nullptr) return;
  const auto& rows = spaces_->CollectRows();
  out.insert(out.end(), rows.begin(), rows.end());
}

void CVisualObject::ReserveSpaceByName(std::string_view name) {
  if (spaces_ != nullptr) spaces_->ReserveByName(name);
}

void CVisualObject::CollectSpacesOf(const IComponent* child, std::vector<CSpaceNode*>& out) const {
  if (spaces_ != nullptr) spaces_->CollectHolders(child, out);
}

// The parent's placement type picks the wording, since the position is a place in the parent's
// spaces, not in this object's.
std::string CVisualObject::GetPositionText() const {
  const auto* parent = dynamic_cast<const IComponent*>(parent_);
  if (parent == nullptr || !parent->IsA("COMPONENT", false) || parent->GetSpaceList() == nullptr) return {};
  const auto* self = dynamic_cast<const IComponent*>(this);
  const CSpaceList& spaces = *parent->GetSpaceList();
  switch (parent->GetPlacementType()) {
    case 1:
      return parent->GetLocationPrefix() + spaces.GetPositionRange(self);
    case 2:
      return spaces.GetTablePositionLabel(self);
    default:
      return spaces.GetPositionLabel(self);
  }
}

// The object's own name is not in the result; each level adds its parent's name and its own
// position there. In an area "A", a rack without position text gives "A"; a child of that rack "S"
// at "12-13" gives "A\S12-13". Under an imported parent the position is replaced by that parent's
// catalog name, read after its naming rules had their turn.
std::string CVisualObject::GetLocationPath() const {
  if (parent_ == nullptr) return {};
  const std::string parentPath = parent_->GetLocationPath();
  std::string parentName = parent_->GetName();
  std::string position = GetPositionText();
  if (parent_->IsA("COMPONENT", false)) {
    if (const auto* parent = dynamic_cast<const IComponent*>(parent_)) {
      if (parent->GetHidePrintLocation() == 1) parentName.clear();
      if (IsImportedItem(*parent)) {
        RunNamingOnce(*parent);
        position = parent->GetCatalogName();
      }
    }
  }
  // A level with neither name nor position adds just a backslash, which the trim removes, so it
  // leaves no gap in the path.
  return TrimBackslashes(parentPath + "\\" + parentName + position);
}

std::string CVisualObject::GetLocation() const {
  std::string text = GetLocationPath();
  if (IsA("COMPONENT", false)) {
    if (const auto* self = dynamic_cast<const IComponent*>(this)) {
      if (self->IsAssociated()) {
        // The holder is found from the top of this object's tree: the area
        // the owner stands in.
        CVisualObject* top = const_cast<CVisualObject*>(this);
        while (top->GetParent() != nullptr) top = top->GetParent();
        // An associated component takes the location of its holder; when no holder is found, the
        // path built above still serves.
        if (CVisualObject* holder = top->FindHolder(this)) return holder->GetLocation();
      }
      if (self->GetHidePrintLocation() == 2) return GetName();
      if (IsA("OPTIONSUITE", false) && parent_ != nullptr && parent_->IsA("SUITE", false))
        return parent_->GetTooltipText(nullptr);
    }
  }
  if (IsA("BOARD_COMPONENT", false)) text += GetBoardSpanSuffix();
  return text;
}

// Finds the first container that lists the card, then counts forward by its size. With six
// containers, a card of size 3 in the second ends in the fourth, and the suffix is "-" plus that
// one's description.
std::string CVisualObject::GetBoardSpanSuffix() const {
  const auto* card = dynamic_cast<const IComponent*>(this);
  const auto* host = dynamic_cast<const IComponent*>(GetHostComponent());
  if (card == nullptr || host == nullptr) return {};
  std::vector<IComponent*> containers;
  host->GetBoardContainers(containers);
  // The container count stands for "not found" and also keeps the loop running until a match is
  // made.
  std::size_t first = containers.size();
  for (std::size_t i = 0; i < containers.size() && first == containers.size(); ++i) {
    std::vector<IComponent*> cards;
    containers[i]->GetBoardComponents(cards);
    if (std::find(cards.begin(), cards.end(), card) != cards.end()) first = i;
  }
  if (first == containers.size()) return {};
  const int size = card->GetCatalogComponent()->GetIntValue("scmpsize");
  std::size_t last = first;
  // Stops at the last container when the size reaches past it; a size of 1 or less leaves last at
  // first and so gives no suffix.
  for (int spanned = 1; spanned < size && last + 1 < containers.size(); ++spanned) ++last;
  if (last == first) return {};
  // Appended rather than "-" + text: GCC 12 misreads that in Release builds.
  std::string suffix = "-";
  suffix += containers[last]->GetDescription();
  return suffix;
}

// Deferring repeats the same test at the parent, so several hiding levels are passed in turn. A
// hiding object still answers itself where the point hits one of its spaces other than a height
// box, or when it has no parent.
std::string CVisualObject::GetTooltipTextAt(const model::CPoint& point) const {
  if (GetHideGuiLocation() == 1 && parent_ != nullptr) {
    const CSpaceNode* node = spaces_ != nullptr ? spaces_->SpaceFromPoint(point.x, point.y) : nullptr;
    if (node == nullptr || node->GetKind() == CSpaceNode::kHeightBox) return parent_->GetTooltipTextAt(point);
  }
  return GetTooltipText(&point);
}
