// The model's factory of placed objects, which the catalog's rows call; the
// model installs it in each database it reads rows from.
#pragma once

#include "catalog/model_factory.h"

class CDatabase;

class CModelFactory : public IModelFactory {
 public:
  IComponent* CreateComponent(const CTComponent& row) override;
  IComponent* CreateContainer(const CTContainer& row, bool withContents) override;
  IComponent* CreateGroup(const CTGroup& row) override;
  CBasicDevice* CreateBasicDevice(const CTBasicDevice& data, const CTComponent& row) override;
  IPlugElement* CreatePlugElement(const CTPlugElement& row) override;
};

/// Makes the database's rows create the model's placed objects. The factory
/// has no state; one serves every database of the process.
void InstallModelFactory(CDatabase& database);
