// A component row that holds others: racks, chassis. Its placed object is a
// container, and its compartments are rows of its relation "Compartment".
#pragma once

#include <string_view>

#include <string>
#include <vector>

#include "catalog/tcomponent.h"

class CTContainer : public CTComponent {
 public:
  std::string_view GetClassName() const override { return "CTContainer"; }
  /// The row's "optnm" text as the one entry of a list, read once.
  const std::vector<std::string>& GetOptionNames() const;
  /// The compartment rows of "Compartment", read once.
  const std::vector<const CTCompartment*>* GetCompartments() const override;

  /// A container with the compartments' contents.
  IComponent* CreateComponent() const override;
  /// A container without them.
  IComponent* CreateEmptyComponent() const override;
  /// Containers write no dimension lines.
  void GetDimensionText(IAppServices&) const override {}

 private:
  IComponent* MakeContainer(bool withContents) const;
  mutable bool optionsFilled_ = false;
  mutable std::vector<std::string> optionNames_;
  mutable bool compartmentsFilled_ = false;
  mutable std::vector<const CTCompartment*> compartments_;
};
