// A row that places several components as one group.
#pragma once

#include "catalog/tcomponent.h"

class CTGroup : public CTComponent {
 public:
  std::string_view GetClassName() const override { return "CTGroup"; }
  IComponent* CreateComponent() const override;
  IComponent* CreateEmptyComponent() const override { return CreateComponent(); }
};
