// The connector and power operations of a placed component: each forwards to
// its device, a mother board's list and count operations also to its boards.
#include <memory>

#include "catalog/connection_chain.h"
#include "model/basic_device.h"
#include "model/connector_pair.h"
#include "model/device_connector.h"
#include "model/icomponent.h"

namespace {

// Shared by both load methods, so that power and current are measured over the same connectors.
constexpr std::string_view kPowerIn = "POWER_IN";

// The boards whose connectors a mother board's operations with boards add.
std::vector<IComponent*> BoardsOf(const IComponent& component, bool includeBoards) {
  // Stays empty when boards are not wanted, the board count is 0 or the component is no
  // MOTHER_BOARD, so the callers' loops need no test of their own. GetBoardComponents also adds
  // nothing unless the component is a BOARD_CONTAINER. The pointers are borrowed.
  std::vector<IComponent*> boards;
  // The count first: most mother boards hold no board, and it is one read.
  if (includeBoards && component.GetBoardComponentCount() != 0 && component.IsA("MOTHER_BOARD", false))
    component.GetBoardComponents(boards);
  return boards;
}

}  // namespace

void IComponent::GetConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type,
                                     bool includeBoards) const {
  GetDevice()->GetConnectorsOfType(out, type);
  // Boards are asked with true again, but one adds more than its own device's connectors only if
  // it is itself a MOTHER_BOARD with boards.
  for (const IComponent* board : BoardsOf(*this, includeBoards)) board->GetConnectorsOfType(out, type, true);
}

void IComponent::GetFreeConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type,
                                         bool includeBoards) const {
  // The list is appended to and never cleared here, so a caller can gather several components into
  // one.
  GetDevice()->GetFreeConnectorsOfType(out, type);
  for (const IComponent* board : BoardsOf(*this, includeBoards)) board->GetFreeConnectorsOfType(out, type, true);
}

void IComponent::GetConnectedConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type,
                                              bool includeBoards) const {
  GetDevice()->GetConnectedConnectorsOfType(out, type);
  for (const IComponent* board : BoardsOf(*this, includeBoards))
    board->GetConnectedConnectorsOfType(out, type, true);
}

void IComponent::GetDevices(std::vector<const CBasicDevice*>& out, bool includeBoards) const {
  // The device stays owned by its component, so the list must not be used after that component is
  // gone.
  out.push_back(GetDevice());
  for (const IComponent* board : BoardsOf(*this, includeBoards)) board->GetDevices(out, true);
}

int IComponent::CountConnectors(std::string_view type, bool includeBoards) const {
  int count = GetDevice()->CountConnectors(type);
  // For example, 2 connectors on the own device and two plain boards with 3 and 1 give 2 + 3 + 1 =
  // 6.
  for (const IComponent* board : BoardsOf(*this, includeBoards)) count += board->CountConnectors(type, true);
  return count;
}

int IComponent::CountFreeConnectors(std::string_view type, bool includeBoards) const {
  // The numbers come straight from the devices, so no connector list is built here just to take
  // its size.
  int count = GetDevice()->CountFreeConnectors(type);
  for (const IComponent* board : BoardsOf(*this, includeBoards)) count += board->CountFreeConnectors(type, true);
  return count;
}

int IComponent::CountUsedConnectors(std::string_view type, bool includeBoards) const {
  int count = GetDevice()->CountUsedConnectors(type);
  for (const IComponent* board : BoardsOf(*this, includeBoards)) count += board->CountUsedConnectors(type, true);
  return count;
}

// Only the own device is searched: a connector on a held board is not found through the mother
// board.
CDeviceConnector* IComponent::FindConnector(std::string_view gid) const { return GetDevice()->FindConnector(gid); }

const CTPlugElement* IComponent::FindCable(std::string_view gid) const { return GetDevice()->FindCable(gid); }

void IComponent::GetPartialMatches(int side, std::string_view key,
                                   std::vector<std::unique_ptr<CConnectionChain>>& out) const {
  // Holds borrowed pointers to chain lists; the chains in them are only read.
  std::vector<const CChainList*> lists;
  GetDevice()->GetPartialMatches(side, key, lists);
  for (const CChainList* list : lists) {
    for (const auto& chain : *list) {
      // Each route is copied before it is stamped, so the listed chain keeps its own source id and
      // the caller owns what it receives. Two lists of 2 and 1 chains append 3 copies, all
      // carrying this component's run-time id.
      auto copy = std::make_unique<CConnectionChain>(*chain);
      copy->SetCableSourceId(GetRuntimeId());
      out.push_back(std::move(copy));
    }
  }
}

void IComponent::GetConnectorPairs(int end, std::vector<std::unique_ptr<CConnectorPair>>& out,
                                   const std::vector<std::unique_ptr<CConnectorPair>>* chosen,
                                   std::string_view type) const {
  GetDevice()->GetConnectorPairs(end, out, chosen, type);
}

void IComponent::AdjustAssociatedQuantity(int op, const CTPlugElement* row) {
  GetDevice()->AdjustAssociatedQuantity(op, row);
}

// These figures are the own device's alone; nothing is added for held components.
float IComponent::GetPower() const { return GetDevice()->GetPower(); }
float IComponent::GetPowerCapacity() const { return GetDevice()->GetPowerCapacity(); }
float IComponent::GetCurrent(int voltageType) const { return GetDevice()->GetCurrent(voltageType); }
float IComponent::GetCurrentCapacity() const { return GetDevice()->GetCurrentCapacity(); }
int IComponent::GetVoltageType() const { return GetDevice()->GetVoltageType(); }
int IComponent::GetPowerRedundancyType() const { return GetDevice()->GetPowerRedundancyType(); }
int IComponent::GetPrimaryInputCount() const { return GetDevice()->GetPrimaryInputCount(); }
int IComponent::GetRedundantInputCount() const { return GetDevice()->GetRedundantInputCount(); }

float IComponent::GetPowerLoad() const {
  std::vector<CDeviceConnector*> inputs;
  // With false the boards' inputs stay out, since the load is worked out by the own device. With
  // no connected input the empty list is still passed on, and the device decides the result.
  GetConnectedConnectorsOfType(inputs, kPowerIn, false);
  return GetPowerLoadOn(inputs);
}

float IComponent::GetCurrentLoad(int voltageType) const {
  std::vector<CDeviceConnector*> inputs;
  GetConnectedConnectorsOfType(inputs, kPowerIn, false);
  return GetCurrentLoadOn(inputs, voltageType);
}

float IComponent::GetPowerLoadOn(const std::vector<CDeviceConnector*>& connectors) const {
  // The voltage type is passed as 0 because a power load is asked for without one.
  return GetDevice()->GetLoad(CBasicDevice::kPowerMode, connectors, 0);
}

float IComponent::GetCurrentLoadOn(const std::vector<CDeviceConnector*>& connectors, int voltageType) const {
  // The first 0 is the mode, not a voltage type: it asks for current where GetPowerLoadOn passes
  // kPowerMode.
  return GetDevice()->GetLoad(0, connectors, voltageType);
}
