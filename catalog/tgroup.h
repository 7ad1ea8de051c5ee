// A row that places several components as one group.
#pragma once

#include "catalog/tcomponent.h"

class CTGroup : public CTComponent {
 public:
  IComponent* CreateComponent() const override;
  IComponent* CreateEmptyComponent() const override { return CreateComponent(); }
};
