#include "model/configuration_helper.h"

#include "model/configuration.h"
#include "model/connection.h"
#include "model/device_connector.h"
#include "model/plug_element.h"
#include "model/visual_object.h"

CVisualObject* CConfigurationHelper::GetHostComponent(CVisualObject* object) {
  return object != nullptr ? object->GetHostComponent() : nullptr;
}

void CConfigurationHelper::GetConnectionsUsingCable(const IPlugElement* cable, std::vector<CConnection*>& out) const {
  configuration_.GetConnectionList().GetConnectionsUsingCable(cable, out);
}

void CConfigurationHelper::SplitCableConnectors(std::vector<CDeviceConnector*>& single,
                                                std::vector<CDeviceConnector*>& other, const IPlugElement& cable) {
  SCableSides sides = ::SplitCableConnectors(cable);
  single.insert(single.end(), sides.single.begin(), sides.single.end());
  other.insert(other.end(), sides.multi.begin(), sides.multi.end());
}

void CConfigurationHelper::GetFreeCableEnds(const IComponent* /*component*/, const CDeviceConnector& connector,
                                            std::vector<CDeviceConnector*>& out) {
  for (const CConnection* connection : connector.GetConnections()) connection->CollectFreeCableConnectors(out);
}
