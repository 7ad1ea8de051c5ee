// The common base of the two kinds of component that hold others (containers
// and groups): the walks over the children.
#pragma once

#include "model/icomponent.h"

class IComponentContainer : public IComponent {
 public:
  explicit IComponentContainer(const CTComponent& row) : IComponent(row) {}

  /// Pre-order over the children: each child meeting the masks, then its own.
  void CollectDescendants(std::vector<IComponent*>& out, int extMask, int intMask) const override;
  /// As CollectDescendants through CollectDescendantsAll, then the associated
  /// components (unfiltered), then the option children meeting the masks.
  void CollectDescendantsAll(std::vector<IComponent*>& out, int extMask, int intMask) const override;
  /// Takes the source's rectangle and reservations and a copy of each of its
  /// components in the spaces they occupy (retried turned, else dropped).
  void CopyContentsFrom(const CVisualObject& source) override;
  /// A child hit, else the point in the own rectangle.
  bool HitTest(const model::CPoint& point) const override;
  /// The children's connections first, then the own.
  void DeleteConnections() override;
  /// The own device's, else any child's.
  bool HasConnections() const override;
};
