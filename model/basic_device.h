// The electrical model of a placed component, made from the catalog's
// electrical data. Its connectors, their connections and the power questions
// are not built yet: a device has no connectors, so it has no connections
// and turning it changes nothing.
#pragma once

class CTBasicDevice;
class CTComponent;

class CBasicDevice {
 public:
  /// `data` and `component` are the catalog's and must outlive the device.
  CBasicDevice(const CTBasicDevice& data, const CTComponent& component);
  virtual ~CBasicDevice() = default;
  CBasicDevice(const CBasicDevice&) = delete;
  CBasicDevice& operator=(const CBasicDevice&) = delete;

  const CTBasicDevice& GetElectricalData() const { return data_; }
  const CTComponent& GetCatalogComponent() const { return component_; }
  /// The owning component's run-time identifier; 0 until it is given.
  int GetRuntimeId() const { return runtimeId_; }
  void SetRuntimeId(int id) { runtimeId_ = id; }

  /// True when a connector of a kind that counts has a connection.
  bool HasConnections() const { return false; }
  /// Deletes the connections of every connector.
  void DeleteConnections() {}
  /// Turns every connector with the component's base code, from the
  /// component's height before the turn.
  void SetBase(int /*code*/, float /*heightBefore*/) {}
  /// Puts every connector back to its catalog place.
  void ResetConnectors() {}

 private:
  const CTBasicDevice& data_;
  const CTComponent& component_;
  int runtimeId_ = 0;
};
