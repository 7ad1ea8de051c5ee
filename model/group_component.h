// A set of member components placed, moved and stacked as one, whose sizes
// and weight are those of its members together.
#pragma once

#include "model/icomponent_container.h"

class CTGroup;

class CGroupComponent : public IComponentContainer {
 public:
  /// "COMPONENT", "GROUP" head the type names.
  explicit CGroupComponent(const CTGroup& row);

  /// Adds the member at the tail or the head and becomes its parent (and
  /// owner). False, and nothing changes, when it is a member already or
  /// belongs to another parent.
  bool AddMember(IComponent* member, bool atTail);

  void RemoveChild(IComponent* child) override;
  /// Lays the group out from its aggregated size, then moves every member
  /// by its own position from the same corner.
  void MoveTo(int x, int y) override;
  /// Takes the child as a member (when it is not one already); always 0.
  int AddChild(IComponent* child, const CNameList& names = {}, float low = 0.0f, float high = 0.0f,
               bool range = false) override;
  CVisualObject* ObjectFromPoint(int, int) override { return this; }
  /// Every member, in order.
  void Draw(foundation::IDrawContext& dc, int x, int y, int zoom) const override;
  /// The group's and every member's W; members stacked up from `mm` in H.
  void SetPositionW(float mm) override;
  void SetPositionH(float mm) override;
  void SetOffsetW(float mm) override;
  void SetOffsetH(float mm) override;
  /// Weight over the members' height units.
  float GetWeightPerUnit() const override;
  /// The deepest and the widest member; the members' heights and weights summed.
  float GetDepth() const override;
  float GetHeight() const override;
  float GetWidth() const override;
  float GetWeight() const override;

 private:
  // Sets the members one above the other from `bottom` up, through `set`.
  void Stack(float bottom, void (IComponent::*set)(float));
};
