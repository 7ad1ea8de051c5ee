// The power budget of the configuration: what flows through a power device,
// what it can still deliver, whether it can take one more consumer, and the
// power connection that is made only when the supply chain can carry it. All
// values are single-precision, as the catalog gives them.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "foundation/status_codes.h"
#include "model/configuration.h"
#include "model/configuration_helper.h"
#include "model/connection.h"
#include "model/device_connector.h"
#include "model/icomponent.h"

namespace {

constexpr std::string_view kPowerIn = "POWER_IN";
constexpr std::string_view kPowerOut = "POWER_OUT";
constexpr std::string_view kPowerDevice = "POWER_DEVICE";
constexpr std::string_view kComponent = "COMPONENT";
// Consumers whose inputs must come from disjoint supply chains.
constexpr int kIndependentFeeds = 4;

using CComponentSet = std::unordered_set<const IComponent*>;

// The components the device feeds, one entry per connection that reaches
// one, in the order of the breadth-first walk.
std::vector<IComponent*> FedEntries(IComponent* device) {
  std::vector<IComponent*> fed;
  CConfigurationHelper::CollectConnectedBreadthFirst(device, kPowerOut, kComponent, kComponent, fed, false);
  return fed;
}

// The same, each component once.
std::vector<IComponent*> FedComponents(IComponent* device) {
  std::vector<IComponent*> fed = FedEntries(device);
  CComponentSet seen;
  fed.erase(std::remove_if(fed.begin(), fed.end(), [&](const IComponent* c) { return !seen.insert(c).second; }),
            fed.end());
  return fed;
}

// The component's connected "POWER_IN" connectors with a connection whose
// other end is one of the sources.
std::vector<CDeviceConnector*> InputsFrom(const IComponent& component, const std::vector<IComponent*>& sources) {
  std::vector<CDeviceConnector*> inputs;
  CConfigurationHelper::GetConnectorsLinkedToAny(&component, kPowerIn, sources, inputs);
  return inputs;
}

// The device and the power devices among the components, each once.
std::vector<IComponent*> PowerDevicesOf(IComponent* device, const std::vector<IComponent*>& components) {
  std::vector<IComponent*> devices{device};
  for (IComponent* c : components) {
    if (c->IsA(kPowerDevice, false) && std::find(devices.begin(), devices.end(), c) == devices.end())
      devices.push_back(c);
  }
  return devices;
}

// The power, or the current at the voltage type, through the device.
float LoadThrough(IComponent* device, bool power, int voltageType) {
  if (device == nullptr) return 0.0f;
  const std::vector<IComponent*> fed = FedComponents(device);
  const std::vector<IComponent*> sources = PowerDevicesOf(device, fed);
  float load = 0.0f;
  for (const IComponent* c : fed) {
    const std::vector<CDeviceConnector*> inputs = InputsFrom(*c, sources);
    load += power ? c->GetPowerLoadOn(inputs) : c->GetCurrentLoadOn(inputs, voltageType);
  }
  return load;
}

float Available(IComponent* device, bool power, int voltageType) {
  if (device == nullptr) return 0.0f;
  const auto capacity = [power](const IComponent* c) {
    return power ? c->GetPowerCapacity() : c->GetCurrentCapacity();
  };
  float available = capacity(device);
  std::vector<IComponent*> upstream;
  CConfigurationHelper::WalkConnectionsFrom(device, kPowerIn, kPowerDevice, kPowerDevice,
                                            upstream);
  const float own = LoadThrough(device, power, voltageType);
  for (IComponent* u : upstream) {
    if (u == device) continue;
    // What the device draws now stays available to it.
    const float candidate = capacity(u) - LoadThrough(u, power, voltageType) + own;
    if (candidate < available) available = candidate;
  }
  return available;
}

// The power pairing test of a supplier and a consumer.
bool PairCanBeConnected(IComponent* supplier, IComponent* consumer) {
  if (supplier == nullptr || consumer == nullptr) return false;
  if (supplier->GetPowerRedundancyType() == kIndependentFeeds &&
      consumer->GetPowerRedundancyType() == kIndependentFeeds) {
    // Two independent feeds must not end in the same component.
    std::vector<IComponent*> fromConsumer;
    CConfigurationHelper::WalkFromComponent(consumer, kPowerOut, kComponent, kComponent,
                                            fromConsumer, false);
    std::vector<IComponent*> fromSupplier;
    CConfigurationHelper::WalkFromComponent(supplier, kPowerOut, kComponent, kComponent,
                                            fromSupplier, false);
    const CComponentSet supplied(fromSupplier.begin(), fromSupplier.end());
    return std::none_of(fromConsumer.begin(), fromConsumer.end(),
                        [&](const IComponent* c) { return supplied.count(c) != 0; });
  }
  // Every component of the supplier's chain, the consumer counted once more,
  // needs an input for each connection that feeds it from there.
  std::vector<IComponent*> entries = FedEntries(supplier);
  entries.push_back(consumer);
  std::unordered_map<const IComponent*, int> feeds;
  for (const IComponent* c : entries) ++feeds[c];
  for (const auto& [component, count] : feeds) {
    const int inputs = component->GetPowerRedundancyType() == 0 ? component->GetPrimaryInputCount()
                                                                : component->GetRedundantInputCount();
    if (inputs < count) return false;
  }
  return true;
}

}  // namespace

float CConfiguration::GetComponentPower(IComponent* component) const {
  return component != nullptr ? component->GetPower() : 0.0f;
}

int CConfiguration::GetComponentVoltageType(IComponent* component) const {
  return component != nullptr ? component->GetVoltageType() : 0;
}

float CConfiguration::GetComponentPowerLoad(IComponent* component) const {
  return component != nullptr ? component->GetPowerLoad() : 0.0f;
}

float CConfiguration::GetComponentCurrent(IComponent* component, int voltageType) const {
  return component != nullptr ? component->GetCurrent(voltageType) : 0.0f;
}

float CConfiguration::GetComponentCurrentLoad(IComponent* component, int voltageType) const {
  return component != nullptr ? component->GetCurrentLoad(voltageType) : 0.0f;
}

float CConfiguration::GetPowerLoad(IComponent* device) const { return LoadThrough(device, true, 0); }

float CConfiguration::GetCurrentLoad(IComponent* device, int voltageType) const {
  return LoadThrough(device, false, voltageType);
}

float CConfiguration::GetAvailablePower(IComponent* device) const { return Available(device, true, 0); }

float CConfiguration::GetAvailableCurrent(IComponent* device, int voltageType) const {
  return Available(device, false, voltageType);
}

bool CConfiguration::CanSupplyCurrent(int voltageType, IComponent* device, IComponent* consumer) const {
  if (device == nullptr || consumer == nullptr) return false;
  const float available = GetAvailableCurrent(device, voltageType);
  const float load = GetCurrentLoad(device, voltageType);
  // What the consumer feeds itself, when it is a power device.
  const float own = GetCurrentLoad(consumer, voltageType);
  std::vector<IComponent*> chain = FedComponents(device);
  chain.push_back(device);
  const std::vector<IComponent*> sources = PowerDevicesOf(device, chain);
  std::vector<CDeviceConnector*> inputs = InputsFrom(*consumer, sources);
  const float already = consumer->GetCurrentLoadOn(inputs, voltageType);
  const float added =
      CConfigurationHelper::GetDownstreamCurrent(consumer, voltageType, inputs);
  float newLoad = load - already + added;
  if (std::find(chain.begin(), chain.end(), consumer) == chain.end()) newLoad += own;
  return available >= newLoad;
}

int CConfiguration::ConnectPower(const std::vector<std::string>& facts, IComponent* first,
                                 const std::string& firstConnectorType, IComponent* second,
                                 const std::string& secondConnectorType, bool checkHosts) {
  IComponent* supplier = nullptr;
  IComponent* consumer = nullptr;
  if (firstConnectorType == kPowerOut) {
    supplier = first;
    consumer = second;
  } else if (secondConnectorType == kPowerOut) {
    supplier = second;
    consumer = first;
  } else {
    return status::kNoConnectionCandidate;
  }
  if (!PairCanBeConnected(supplier, consumer)) return status::kNoConnectionCandidate;
  if (checkHosts && !PairCanBeConnected(CConfigurationHelper::GetHostComponent(supplier),
                                        CConfigurationHelper::GetHostComponent(consumer)))
    return status::kNoConnectionCandidate;
  return ConnectComponents(facts, first, firstConnectorType, second, secondConnectorType, false);
}
