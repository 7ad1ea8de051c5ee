/*
 * Makes several components act as one by passing moves, positions and drawing on to the members
 * and working out size and weight from them. AddMember takes ownership through the base class's
 * child list. The size and weight getters go through that list on each call, so a new member
 * counts at once. W values reach the members unchanged, while H values go through Stack.
 */
#include "model/group_component.h"

#include <algorithm>

#include "catalog/tgroup.h"
#include "foundation/status_codes.h"
#include "model/units.h"

CGroupComponent::CGroupComponent(const CTGroup& row) : IComponentContainer(row) {
  SetTypeNameHeads({"COMPONENT", "GROUP"});
}

bool CGroupComponent::AddMember(IComponent* member, bool atTail) {
  if (member == nullptr || member == this || member->GetParent() != nullptr) return false;
  const auto& members = Children();
  if (std::any_of(members.begin(), members.end(), [member](const auto& m) { return m.get() == member; })) return false;
  InsertChildAt(atTail ? members.size() : 0, member);
  member->SetParent(this);
  return true;
}

// The child is not deleted and keeps its parent pointer; the caller owns it from here and clears
// the pointer, as Detach does.
void CGroupComponent::RemoveChild(IComponent* child) { ReleaseChild(child); }

void CGroupComponent::MoveTo(int x, int y) {
  SetRect(0, 0, model::Px(GetWidth()), model::Px(GetHeight()));
  IComponent::MoveTo(x, y);
  // The base call has already moved the members from the group's shifted corner. Their positions
  // contain the group's own position, so they are moved again from the unshifted x and y;
  // otherwise it would count twice.
  for (const auto& member : Children()) member->MoveTo(x, y);
}

int CGroupComponent::AddChild(IComponent* child, const CNameList&, float, float, bool) {
  // A member already, or held elsewhere: either way someone else owns it.
  AddMember(child, true);
  return status::kPlaced;
}

void CGroupComponent::Draw(foundation::IDrawContext& dc, int x, int y, int zoom) const {
  for (const auto& member : Children()) member->Draw(dc, x, y, zoom);
}

void CGroupComponent::SetPositionW(float mm) {
  IComponent::SetPositionW(mm);
  for (const auto& member : Children()) member->SetPositionW(mm);
}

void CGroupComponent::SetPositionH(float mm) {
  IComponent::SetPositionH(mm);
  Stack(mm, &IComponent::SetPositionH);
}

void CGroupComponent::SetOffsetW(float mm) {
  IComponent::SetOffsetW(mm);
  for (const auto& member : Children()) member->SetOffsetW(mm);
}

void CGroupComponent::SetOffsetH(float mm) {
  IComponent::SetOffsetH(mm);
  Stack(mm, &IComponent::SetOffsetH);
}

void CGroupComponent::Stack(float bottom, void (IComponent::*set)(float)) {
  float h = bottom;
  for (const auto& member : Children()) {
    (member.get()->*set)(h);
    // With bottom 100 and heights 40 and 80 the members get 100 and 140.
    h += member->GetHeight();
  }
}

float CGroupComponent::GetWeightPerUnit() const {
  float units = 0.0f;
  for (const auto& member : Children()) units += static_cast<float>(member->GetCatalogComponent()->GetHeightUnits());
  return units > 0.0f ? GetWeight() / units : 0.0f;
}

float CGroupComponent::GetDepth() const {
  float depth = 0.0f;
  for (const auto& member : Children()) depth = std::max(depth, member->GetDepth());
  return depth;
}

float CGroupComponent::GetHeight() const {
  float height = 0.0f;
  // Catalog heights, so turning a member does not change the sum.
  for (const auto& member : Children()) height += member->GetCatalogComponent()->GetHeight();
  return height;
}

float CGroupComponent::GetWidth() const {
  float width = 0.0f;
  for (const auto& member : Children()) width = std::max(width, member->GetWidth());
  return width;
}

float CGroupComponent::GetWeight() const {
  float weight = 0.0f;
  for (const auto& member : Children()) weight += member->GetWeight();
  return weight;
}
