/*
 * Places components inside a parent and keeps the space, weight and order of what it holds
 * consistent. Construction builds the space list first and then sends the compartments through
 * AddChild, the same path later children take. A child goes either among the option children,
 * which take no space and are left out of the weight, height, drawing and hit test here, or among
 * the ordered children, after a weight check up the chain of ancestors and usually a search for
 * space. RemoveChild undoes either kind.
 */
#include "model/container.h"

#include <algorithm>
#include <vector>

#include "catalog/tcompartment.h"
#include "catalog/database.h"
#include "catalog/tcontainer.h"
#include "foundation/log_file.h"
#include "foundation/status_codes.h"
#include "model/space_list.h"

namespace {

bool Placed(int result) { return result == status::kPlaced || result == status::kDone; }

// The container rows whose contents this thread is making. A compartment that
// embeds, directly or further down, the container holding it would otherwise
// make containers until the stack overflows.
thread_local std::vector<const CTContainer*> rowsBeingFilled;

// Scope guard: the row stays listed while its compartments are made and is taken off again even
// when an exception leaves the block. Guards nest, so popping the last entry removes the guard's
// own row.
class CFillingRow {
 public:
  explicit CFillingRow(const CTContainer& row) { rowsBeingFilled.push_back(&row); }
  ~CFillingRow() { rowsBeingFilled.pop_back(); }
  CFillingRow(const CFillingRow&) = delete;
  CFillingRow& operator=(const CFillingRow&) = delete;
};

bool IsBeingFilled(const CTContainer& row) {
  return std::find(rowsBeingFilled.begin(), rowsBeingFilled.end(), &row) != rowsBeingFilled.end();
}

}  // namespace

CContainer::CContainer(const CTContainer& row, bool withContents) : IComponentContainer(row) {
  SetTypeNameHeads({"COMPONENT", "CONTAINER"});
  // Must come before the compartments are made, since AddChild refuses an ordinary child while
  // there is no space list.
  if (const CTEmptySpace* emptySpace = row.GetEmptySpace()) {
    auto spaces = std::make_unique<CSpaceList>(this);
    spaces->Build(*emptySpace);
    SetSpaceList(std::move(spaces));
  }
  SetExplorerMode(row.GetHideInExplorer());
  SetHideView(row.GetHideInExplorer());
  SetCompartmentName(row.GetCompartmentName());
  SetTooltipLabel(row.GetTooltipText());
  SetLocationPrefix(row.GetLocationPrefix());
  SetHidePrintLocation(row.GetHidePrintLocation());
  SetHideGuiLocation(row.GetHideGuiLocation());
  SetPlacementType(row.GetPlacementType());
  // If row A has a compartment that embeds A, the outer A is already listed when the inner one is
  // constructed, so the inner one stays empty. Two sibling containers of one row are both filled,
  // because the first is off the list before the second starts. The test must precede the guard
  // below, or each row would find itself.
  if (withContents && IsBeingFilled(row)) {
    if (CLogFile* log = row.GetDatabase() != nullptr ? row.GetDatabase()->GetLog() : nullptr)
      log->Log(CLogFile::kError, "CContainer::CContainer %s holds itself through its compartments; made empty",
               row.GetValue("gid"));
    withContents = false;
  }
  if (withContents) {
    CFillingRow filling(row);
    if (const auto* compartments = row.GetCompartments()) {
      for (const CTCompartment* compartment : *compartments) {
        const CTBase* embedded = compartment->GetEmbeddedComponent();
        std::unique_ptr<IComponent> made(compartment->CreateComponent());
        if (made == nullptr) continue;
        int result = AddChild(made.get());
        if (!Placed(result)) {
          made->SetBase(2);
          result = AddChild(made.get());
        }
        // The unique_ptr still owns a compartment that was not placed and frees it here; ownership
        // is given up only after success.
        if (!Placed(result)) continue;  // dropped
        IComponent* kept = made.release();
        if (embedded == nullptr) continue;
        std::unique_ptr<IComponent> inside(embedded->CreateComponent());
        // An embedded component its compartment refuses is not kept either.
        if (inside != nullptr && Placed(kept->AddChild(inside.get()))) inside.release();
      }
    }
  }
  optionNames_ = row.GetOptionNames();
}

void CContainer::RemoveChild(IComponent* child) {
  if (ReleaseChild(child)) {
    if (Children().empty()) bays_ = 1;
    if (CSpaceList* spaces = GetSpaceList()) spaces->Release(child);
    return;
  }
  // Reached when the child was not among the ordered children. An option child holds no space, so
  // nothing is released, and a pointer found in neither list changes nothing.
  auto& options = OptionChildren();
  options.erase(std::remove(options.begin(), options.end(), child), options.end());
}

int CContainer::AddChild(IComponent* child, const CNameList& names, float low, float high, bool range) {
  if (child == nullptr || child == this || child->GetParent() != nullptr) return status::kDoesNotFit;
  if (HoldsChild(child)) return status::kDoesNotFit;
  // Option children are taken before the weight and space checks, so neither can refuse them.
  if (IsOptionPlacement(names)) {
    auto& options = OptionChildren();
    if (std::find(options.begin(), options.end(), child) != options.end()) return status::kDoesNotFit;
    options.push_back(child);
    child->SetParent(this);
    return status::kPlaced;
  }
  CSpaceList* spaces = GetSpaceList();
  if (spaces != nullptr) child->SetBase(GetBase());
  // Weighed before a space is taken, so a child that is too heavy leaves no reservation to undo.
  if (!CanCarry(*child)) return status::kTooHeavy;
  int result = status::kPlaced;
  if (child->GetStatusInt() != 2)
    result = spaces != nullptr ? spaces->Place(child, names, low, high, range) : status::kDoesNotFit;
  // The index is worked out after Place, from the child's offsets as they then stand. A child of
  // internal status 2 was given no space, so it is moved to this container's left and bottom edges
  // instead.
  if (result == status::kPlaced) {
    InsertChildAt(OrderedPlace(*child), child);
    child->SetParent(this);
    if (child->GetStatusInt() == 2) child->MoveTo(Rect().left, Rect().bottom);
  }
  return result;
}

// With container base 1, a child of base 2 counts as keeping its base and one of base 0 does not;
// with container base 0, only base 0 does.
bool CContainer::KeepsBase(int base) const {
  // AddChild hands the child this container's base first; the change sticks
  // even when the child is refused.
  return base == GetBase() || (base != 0 && GetBase() != 0);
}

// A cheap forecast of AddChild that changes nothing. True means the try would fail; false promises
// nothing, as weight and exact fit are not looked at. When the base would change, the answer is
// false even without free space, because skipping the try would also skip that change.
bool CContainer::RefusesAtOnce(const IComponent& child, const CNameList& names) const {
  if (child.GetStatusInt() == 2 || IsOptionPlacement(names)) return false;
  const CSpaceList* spaces = GetSpaceList();
  if (spaces == nullptr) return true;
  return KeepsBase(child.GetBase()) && (!spaces->HasFreeSpace() || !spaces->MayHold(child.GetHeight()));
}

// Judges by base and names alone, so the answer does not hold for a child of internal status 2,
// which AddChild takes without a space.
bool CContainer::RefusesAllAtOnce(int base, const CNameList& names) const {
  if (IsOptionPlacement(names)) return false;
  const CSpaceList* spaces = GetSpaceList();
  return spaces == nullptr || (KeepsBase(base) && !spaces->HasFreeSpace());
}

// Returns the index of the first child that belongs after the new one. The comparisons are strict,
// so a child with equal offsets goes behind those already there: with offsets H of 1, 5 and 9 and
// otherwise equal offsets, a new child at 5 gets index 2.
std::size_t CContainer::OrderedPlace(const IComponent& c) const {
  const bool eiaContainer = IsA("EIASPACE", false);
  const auto& children = Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const IComponent& r = *children[i];
    bool before = false;
    if (eiaContainer || r.IsA("EIASPACE", false)) {
      // Bottom to top, then left to right, then back to front.
      before = r.GetOffsetH() > c.GetOffsetH() ||
               (r.GetOffsetH() == c.GetOffsetH() &&
                (r.GetOffsetW() > c.GetOffsetW() || (r.GetOffsetW() == c.GetOffsetW() && r.GetOffsetD() < c.GetOffsetD())));
    } else {
      // Smaller offset D comes first and, at equal D, larger offset H first.
      before = r.GetOffsetD() > c.GetOffsetD() || (r.GetOffsetD() == c.GetOffsetD() && r.GetOffsetH() < c.GetOffsetH());
    }
    if (before) return i;
  }
  return children.size();
}

// Asks in the reverse of the drawing order: Draw paints the first child last, so where children
// overlap the one on top answers.
CVisualObject* CContainer::ObjectFromPoint(int x, int y) {
  for (const auto& child : Children()) {
    if (child->HitTest({x, y})) return child->ObjectFromPoint(x, y);
  }
  return this;
}

void CContainer::Draw(foundation::IDrawContext& dc, int x, int y, int zoom) const {
  IComponent::Draw(dc, x, y, zoom);
  if (const CSpaceList* spaces = GetSpaceList()) spaces->DrawReserved(dc, x, y, zoom);
  const auto& children = Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Draw(dc, x, y, zoom);
}

float CContainer::GetWeightPerUnit() const {
  const float units = HeightUnits();
  return units > 0.0f ? GetWeight() / units : 0.0f;
}

// A child may reach past the top: own height 10 with a child of height 4 at offset 8 gives 12.
float CContainer::GetHeight() const {
  float height = OwnHeight();
  for (const auto& child : Children()) height = std::max(height, child->GetOffsetH() + child->GetHeight());
  return height;
}

float CContainer::GetWeight() const {
  // Kept between changes: a placement weighs every container it tries and
  // each of their ancestors. Worked out again in the same order, so the sum
  // is the same to the last bit.
  if (const std::optional<float> known = KnownWeight()) return *known;
  float weight = OwnWeight();
  for (const auto& child : Children()) weight += child->GetWeight();
  KeepWeight(weight);
  return weight;
}

bool CContainer::HasOptionName(std::string_view name) const {
  return std::find(optionNames_.begin(), optionNames_.end(), name) != optionNames_.end();
}

bool CContainer::IsOptionPlacement(const CNameList& names) const {
  return std::any_of(names.begin(), names.end(), [this](const std::string& n) { return HasOptionName(n); });
}

bool CContainer::CanCarry(const IComponent& child) const {
  const float w = child.GetWeight();
  const auto carries = [w](const IComponent& c) {
    // The load is what the component carries beyond its own catalog weight. At weight 250, catalog
    // weight 100 and capacity 200 the load is 150, so a child of 50 just passes and one of 51 is
    // refused. The child must not be held yet, or it would count twice.
    const float load = c.GetWeight() - c.GetCatalogWeight();
    return !(load + w > c.ReadWeightCapacity());
  };
  if (!carries(*this)) return false;
  // The child adds to the load of each component above, so one overloaded ancestor refuses it. The
  // walk ends at the first parent that is not a component.
  for (const CVisualObject* p = GetParent(); p != nullptr && p->IsA("COMPONENT", false); p = p->GetParent()) {
    const IComponent* ancestor = p->AsComponent();
    if (ancestor != nullptr && !carries(*ancestor)) return false;
  }
  return true;
}
