/*
 * Implements a leaf of the object tree: children are refused and the plain descendant walk adds
 * nothing, while the full walk still reports the components in the child list.
 */
#include "model/component.h"

#include "foundation/status_codes.h"

CComponent::CComponent(const CTComponent& row) : IComponent(row) { SetTypeNameHeads({"COMPONENT"}); }

void CComponent::CollectDescendantsAll(std::vector<IComponent*>& out, int, int) const {
  const std::vector<IComponent*> associated = GetChildList();
  out.insert(out.end(), associated.begin(), associated.end());
}

void CComponent::CopyContentsFrom(const CVisualObject& source) { SetRect(source.GetRect()); }

bool CComponent::HitTest(const model::CPoint& point) const { return Rect().Contains(point.x, point.y); }

int CComponent::AddChild(IComponent*, const CNameList&, float, float, bool) { return status::kDoesNotFit; }

float CComponent::GetWeightPerUnit() const {
  // A component without height units (a vertical power strip) has no weight per unit.
  const float units = HeightUnits();
  // The test sends zero and negative units to 0, so nothing is divided by zero; a weight of 10
  // over 4 units gives 2.5.
  return units > 0.0f ? GetWeight() / units : 0.0f;
}
