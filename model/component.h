// A plain placed component: it holds nothing.
#pragma once

#include "model/icomponent.h"

class CComponent : public IComponent {
 public:
  /// "COMPONENT" heads the type names.
  explicit CComponent(const CTComponent& row);

  void CollectDescendants(std::vector<IComponent*>&, int, int) const override {}
  /// Appends the associated components (GetChildList), unfiltered.
  void CollectDescendantsAll(std::vector<IComponent*>& out, int extMask, int intMask) const override;
  /// Takes the source's rectangle.
  void CopyContentsFrom(const CVisualObject& source) override;
  bool HitTest(const model::CPoint& point) const override;
  /// Refuses every child: 0x10000001.
  int AddChild(IComponent* child, const CNameList& names = {}, float low = 0.0f, float high = 0.0f,
               bool range = false) override;
  CVisualObject* ObjectFromPoint(int, int) override { return this; }
  float GetWeightPerUnit() const override;
  float GetHeight() const override { return OwnHeight(); }
  float GetWeight() const override { return OwnWeight(); }
};
