// A component that holds others in its mounting spaces: a rack, a chassis, a
// compartment, a board with slots. It checks the weight its ancestors carry,
// keeps its children ordered, attaches children to its option names and
// counts its side-wall bays.
#pragma once

#include <string_view>

#include "model/icomponent_container.h"

class CTContainer;

class CContainer : public IComponentContainer {
 public:
  /// "COMPONENT", "CONTAINER" head the type names; the spaces come from the
  /// row's empty-space row. With `withContents` the compartments are made and
  /// placed (each with its embedded component); one that does not fit is
  /// retried turned and otherwise dropped.
  CContainer(const CTContainer& row, bool withContents);

  /// Takes a child out of the children (releasing its spaces; the bays fall
  /// back to 1 with the last one) or out of the option children.
  void RemoveChild(IComponent* child) override;
  void SetBays(int bays) override { bays_ = bays; }
  int GetBays() const override { return bays_; }
  /// 0 placed (option children and internal status 2 need no space),
  /// 0x10000001 already held elsewhere, this container, no spaces or no room,
  /// 0x1000000c too heavy for this container or an ancestor.
  int AddChild(IComponent* child, const CNameList& names = {}, float low = 0.0f, float high = 0.0f,
               bool range = false) override;
  /// A child that needs a space, for no option name, when there is no space
  /// (none at all, none free, or free boxes too low together for the child)
  /// and the try would leave its base as it is.
  bool RefusesAtOnce(const IComponent& child, const CNameList& names) const override;
  /// For no option name, when there is no space at all, or none free and the
  /// base is one a try would keep.
  bool RefusesAllAtOnce(int base, const CNameList& names) const override;
  /// The first child hit (in order) answers, else this container.
  CVisualObject* ObjectFromPoint(int x, int y) override;
  /// The own picture, the reserved spaces, then the children last to first.
  void Draw(foundation::IDrawContext& dc, int x, int y, int zoom) const override;
  float GetWeightPerUnit() const override;
  /// The larger of the own height and each child's offset H + height.
  float GetHeight() const override;
  /// The own weight and every child's.
  float GetWeight() const override;

  /// True when `name` equals an option name exactly.
  bool HasOptionName(std::string_view name) const;
  /// True when one of the names is an option name.
  bool IsOptionPlacement(const CNameList& names) const;
  /// False when the child's weight would take this container, or a component
  /// above it, past its "wghtcap".
  bool CanCarry(const IComponent& child) const;

 private:
  // The index before which a new child goes in the ordered children.
  std::size_t OrderedPlace(const IComponent& child) const;
  // True when a child of that base keeps it through AddChild.
  bool KeepsBase(int base) const;

  int bays_ = 1;
  CNameList optionNames_;
};
