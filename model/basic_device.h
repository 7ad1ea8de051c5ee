// The electrical model of a placed component, made from the catalog's
// electrical data: one connector per catalog connector, the cables and
// adapters that come with the component with how many remain, the connector
// queries by type, the power questions (inputs by redundancy type, the load
// through a set of inputs) and the connector candidates of the auto-connector.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/connection_chain.h"
#include "catalog/tbasic_device.h"
#include "model/port_graph.h"

class CConnection;
class CConnectorPair;
class CDeviceConnector;
class CTComponent;
class CTConnector;
class CTPlugElement;
class IComponent;

class CBasicDevice {
 public:
  /// AdjustAssociatedQuantity: a cable of the row was taken, or given back.
  static constexpr int kTakeOne = 0;
  static constexpr int kReturnOne = 1;
  /// GetLoad: power ("pwr"); any other mode reads the current.
  static constexpr int kPowerMode = 1;

  /// A connector per connector row of `data`, in order, placed on
  /// `component`'s sizes, and a copy of every associated item. Both rows are
  /// the catalog's and must outlive the device.
  CBasicDevice(const CTBasicDevice& data, const CTComponent& component);
  /// Deletes the connections of every connector (a failure there stops it
  /// silently), then the connectors.
  virtual ~CBasicDevice();
  CBasicDevice(const CBasicDevice&) = delete;
  CBasicDevice& operator=(const CBasicDevice&) = delete;

  const CTBasicDevice& GetElectricalData() const { return data_; }
  const CTComponent& GetCatalogComponent() const { return component_; }
  /// The component that holds the device, set by it once it is made; null
  /// for a device made on its own.
  IComponent* GetOwner() const { return owner_; }
  void SetOwner(IComponent* owner);
  /// The device's node in the port graph, made at the first call (never
  /// CPortGraph::kNoNode); given back when the device is destroyed.
  std::uint32_t GetPortNode() const;
  /// Tells the device's node whether its owner now holds board components.
  void SetHoldsBoards(bool holdsBoards);
  /// The owning component's run-time identifier; 0 until it is given.
  int GetRuntimeId() const { return runtimeId_; }
  void SetRuntimeId(int id) { runtimeId_ = id; }

  // --- Connectors (types compared exactly; an unknown type matches none) ------

  /// In the order of the catalog's connector rows.
  const std::vector<std::unique_ptr<CDeviceConnector>>& GetConnectors() const { return connectors_; }
  /// Every connection at the device's connectors: by connector in the order
  /// of GetConnectors(), then in the order each connector holds them. Holds
  /// until a connection is added or removed anywhere.
  std::span<const SConnectionPort> GetConnectionPorts() const { return CPortGraph::Instance().Ports(node_); }
  /// Appends the connectors of the type: all of them, those without a
  /// connection, those with at least one.
  void GetConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type) const;
  void GetFreeConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type) const;
  void GetConnectedConnectorsOfType(std::vector<CDeviceConnector*>& out, std::string_view type) const;
  int CountConnectors(std::string_view type) const;
  int CountFreeConnectors(std::string_view type) const;
  /// All minus free.
  int CountUsedConnectors(std::string_view type) const;
  /// True when a connector of the kinds "POWER", "CONSOLE", "NETWORK",
  /// "STORAGE", "FC" or "RIO" has a connection.
  bool HasConnections() const;
  /// True when the connector is one of this device's.
  bool Owns(const CDeviceConnector* connector) const;
  /// The first connector whose catalog "gid" is exactly `gid`; null when none.
  CDeviceConnector* FindConnector(std::string_view gid) const;
  /// Deletes the connections of every connector.
  void DeleteConnections();

  // --- Associated cables and adapters ------------------------------------------

  /// The associated cable or adapter row whose "gid" is exactly `gid`; null
  /// when none.
  const CTPlugElement* FindCable(std::string_view gid) const;
  /// kTakeOne lowers the row's remaining quantity by one, kReturnOne raises
  /// it; other ops and rows that are not associated change nothing.
  void AdjustAssociatedQuantity(int op, const CTPlugElement* row);
  /// The remaining quantity of the row; 0 when it is not associated.
  int GetAssociatedQuantity(const CTPlugElement* row) const;
  /// For every associated item that remains (quantity above 0) and whose
  /// partial matches hold the key ("A<->B"), appends that entry's routes of
  /// side 0 (entered at each cable's "connectorfrom" end) or side 1; other
  /// sides append nothing.
  void GetPartialMatches(int side, std::string_view key, std::vector<const CChainList*>& out) const;

  // --- Electrical values ----------------------------------------------------------

  float GetPower() const { return data_.GetPower(); }                  // "pwr"
  float GetPowerCapacity() const { return data_.GetPowerCapacity(); }  // "pwrcap"
  /// 200 for "hv", 100 for "lv", 0 otherwise.
  int GetVoltageType() const { return data_.GetVoltageType(); }
  int GetPowerRedundancyType() const { return data_.GetPowerRedundancyType(); }  // "pwrrdtyp"
  /// "lovolcur" for 100, "hivolcur" for 200, else 0.
  float GetCurrent(int voltageType) const { return data_.GetCurrent(voltageType); }
  float GetCurrentCapacity() const { return data_.GetCurrentCapacity(); }  // "curcap"
  /// "n": the number of power supplies the load is shared by.
  int GetInputCount() const { return data_.GetCount(); }
  /// Inputs by redundancy type: 1 all "POWER_IN" but one (never below 0),
  /// 2 half of them, 3 the "PRIMARY_POWER_CONNECTOR" connectors, any other
  /// every "POWER_IN".
  int GetPrimaryInputCount() const;
  /// 1 one (none without "POWER_IN"), 2 the other half, 3 the
  /// "REDUNDANT_POWER_CONNECTOR" connectors, any other 0.
  int GetRedundantInputCount() const;
  /// The power (kPowerMode) or current at `voltageType` that flows through
  /// `inputs`: the per-input share ("pwr" or the current divided by "n")
  /// times the inputs that carry one, capped at the whole value. For
  /// redundancy type 3 a redundant input whose primary partner ("rcntgid")
  /// is among the inputs carries a share only when both are connected and
  /// lead to different devices. 0 when the value is 0 or "n" is not positive
  /// (logged).
  float GetLoad(int mode, const std::vector<CDeviceConnector*>& inputs, int voltageType) const;

  // --- The auto-connector's candidates ---------------------------------------------

  /// Appends the points where a new connection of the connector type can
  /// start at this device, for a connection that has it at `end` (1 or 2):
  /// a free connector as a pair of itself, a connected one as the free cable
  /// ends its connections offer. Connectors that are first ends of `chosen`
  /// are left out, and so is a free connector in the same place (all three
  /// position codes) as a free chosen one of this device of all its types.
  void GetConnectorPairs(int end, std::vector<std::unique_ptr<CConnectorPair>>& out,
                         const std::vector<std::unique_ptr<CConnectorPair>>* chosen,
                         std::string_view type) const;

  // --- Turning with the component -----------------------------------------------

  /// Turns every connector with the component's base code, from the
  /// component's height before the turn; code 0 puts them back.
  void SetBase(int code, float heightBefore);
  /// Puts every connector back to its catalog place.
  void ResetConnectors();

 private:
  friend class CDeviceConnector;
  // The connector took the connection (at the end of its list), gave it
  // back, or changed its catalog row.
  void PortAdded(CDeviceConnector& connector, CConnection* connection);
  void PortRemoved(const CDeviceConnector& connector, const CConnection* connection);
  void PortRowChanged(const CDeviceConnector& connector);

  // The connections of the connectors are kept in the device's node of the
  // port graph as the connectors take and give them back: the searches for
  // connected connectors and the walks read these alone, not every
  // connector of a switch with most of its ports free nor each connector's
  // own list. Made at the first need.
  mutable std::uint32_t node_ = CPortGraph::kNoNode;
  IComponent* owner_ = nullptr;
  const CTBasicDevice& data_;
  const CTComponent& component_;
  int runtimeId_ = 0;
  std::vector<std::unique_ptr<CDeviceConnector>> connectors_;
  std::vector<std::pair<const CTPlugElement*, SAssociatedItem>> associated_;
};
