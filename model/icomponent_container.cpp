/*
 * Walks the held children, recursing through their own virtual methods, to collect, copy, hit-test
 * and disconnect a whole tree. Collecting appends borrowed pointers to the caller's list. Copying
 * works from the inside out: each copy is filled by its own CopyContentsFrom before AddChild
 * places it here.
 */
#include "model/icomponent_container.h"

#include "foundation/status_codes.h"
#include "model/space_list.h"

void IComponentContainer::CollectDescendants(std::vector<IComponent*>& out, int extMask, int intMask) const {
  for (const auto& child : Children()) {
    if (child->MeetsMasks(extMask, intMask)) out.push_back(child.get());
    child->CollectDescendants(out, extMask, intMask);
  }
}

void IComponentContainer::CollectDescendantsAll(std::vector<IComponent*>& out, int extMask, int intMask) const {
  for (const auto& child : Children()) {
    if (child->MeetsMasks(extMask, intMask)) out.push_back(child.get());
    child->CollectDescendantsAll(out, extMask, intMask);
  }
  // The associated components and option children are not descended into, so what they hold is not
  // listed.
  const std::vector<IComponent*> associated = GetChildList();
  out.insert(out.end(), associated.begin(), associated.end());
  for (IComponent* option : GetOptionChildren()) {
    if (option->MeetsMasks(extMask, intMask)) out.push_back(option);
  }
}

void IComponentContainer::CopyContentsFrom(const CVisualObject& source) {
  SetRect(source.GetRect());
  if (CSpaceList* spaces = GetSpaceList()) {
    const model::CRect r = GetRect();
    // The spaces are laid out from the rectangle taken just above, so SetRect has to come first.
    spaces->Layout(r.left, r.bottom);
    if (const CSpaceList* theirs = source.GetSpaceList()) spaces->CopyReservations(*theirs);
  }
  for (IComponent* original : source.GetObjectList()) {
    if (!original->IsA("COMPONENT", false)) continue;
    std::unique_ptr<CVisualObject> made = original->CreateSame();
    auto* copy = dynamic_cast<IComponent*>(made.get());
    if (copy == nullptr) continue;
    copy->CopyContentsFrom(*original);
    std::vector<CSpaceNode*> occupied;
    original->GetOccupiedSpaces(occupied);
    CNameList names;
    for (const CSpaceNode* node : occupied) names.push_back(node->GetName());
    int result = AddChild(copy, names);
    if (result != status::kPlaced && result != status::kDone) {
      copy->SetBase(2);
      result = AddChild(copy, names);
    }
    // Only the two success codes hand the copy over to this container; otherwise made still owns
    // it and deletes it, with everything already copied into it, before the next original.
    if (result == status::kPlaced || result == status::kDone) made.release();
  }
}

bool IComponentContainer::HitTest(const model::CPoint& point) const {
  for (const auto& child : Children()) {
    if (child->HitTest(point)) return true;
  }
  return Rect().Contains(point.x, point.y);
}

void IComponentContainer::DeleteConnections() {
  if (MayHoldConnections()) {
    for (const auto& child : Children()) child->DeleteConnections();
  }
  // Outside the test above, because MayHoldConnections speaks only for held components and not for
  // the own device.
  IComponent::DeleteConnections();
}

bool IComponentContainer::HasConnections() const {
  if (IComponent::HasConnections()) return true;
  for (const auto& child : Children()) {
    if (child->HasConnections()) return true;
  }
  return false;
}
