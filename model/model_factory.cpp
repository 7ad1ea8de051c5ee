/*
 * Builds the placed objects behind the catalog's factory interface with plain new. Each call
 * returns a fresh object to which the factory keeps no pointer, so its lifetime is left to the
 * caller.
 */
#include "model/model_factory.h"

#include "catalog/database.h"
#include "catalog/tcontainer.h"
#include "catalog/tgroup.h"
#include "model/basic_device.h"
#include "model/component.h"
#include "model/container.h"
#include "model/group_component.h"
#include "model/plug_element.h"

IComponent* CModelFactory::CreateComponent(const CTComponent& row) { return new CComponent(row); }

IComponent* CModelFactory::CreateContainer(const CTContainer& row, bool withContents) {
  return new CContainer(row, withContents);
}

IComponent* CModelFactory::CreateGroup(const CTGroup& row) { return new CGroupComponent(row); }

CBasicDevice* CModelFactory::CreateBasicDevice(const CTBasicDevice& data, const CTComponent& row) {
  return new CBasicDevice(data, row);
}

IPlugElement* CModelFactory::CreatePlugElement(const CTPlugElement& row) { return new IPlugElement(row); }

void InstallModelFactory(CDatabase& database) {
  // Static, because the database receives just the address, which has to stay valid after this
  // function returns.
  static CModelFactory factory;
  database.SetModelFactory(&factory);
}
