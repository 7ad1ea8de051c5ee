#include "model/configuration_helper.h"

#include "model/visual_object.h"

CVisualObject* CConfigurationHelper::GetHostComponent(CVisualObject* object) {
  return object != nullptr ? object->GetHostComponent() : nullptr;
}
