// A compartment of a container: a named part of its space, possibly holding
// an embedded component.
#pragma once

#include <string>

#include "catalog/tcontainer.h"

class CTCompartment : public CTContainer {
 public:
  std::string_view GetClassName() const override { return "CTCompartment"; }
  /// "nm"
  std::string GetCompartmentName() const override { return GetValue("nm"); }
  /// The row whose "gid" is "embcmpk", asked of the row's database; null
  /// without one.
  const CTBase* GetEmbeddedComponent() const;
};
