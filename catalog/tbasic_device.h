// The electrical data of one component row: power, currents, voltage type and
// the connectors (and, once the partial matches exist, the associated cables
// and adapters) of the device.
#pragma once

#include <utility>
#include <vector>

class CDatabase;
class CPartialMatchMap;
class CTConnector;
class CTPlugElement;

/// A cable or adapter that comes with a component: the cable's own partial
/// matches (not owned; null when the catalog has none for it) and how many
/// come with it ("qty" of the association row).
struct SAssociatedItem {
  const CPartialMatchMap* partialMatches = nullptr;
  int quantity = 0;
};

class CTBasicDevice {
 public:
  enum VoltageType { kNoVoltage = 0, kLowVoltage = 100, kHighVoltage = 200 };
  /// The associated items by cable row, in the order they were first stored.
  using CAssociatedItems = std::vector<std::pair<const CTPlugElement*, SAssociatedItem>>;

  int GetCount() const { return count_; }
  float GetCurrentCapacity() const { return currentCapacity_; }
  float GetPower() const { return power_; }
  float GetPowerCapacity() const { return powerCapacity_; }
  int GetPowerRedundancyType() const { return powerRedundancyType_; }
  int GetVoltageType() const { return voltageType_; }
  /// The current at a voltage type: 100 the low-voltage, 200 the high-voltage
  /// current, anything else 0.
  float GetCurrent(int voltageType) const;
  /// The device's connector rows, in catalog order.
  const std::vector<const CTConnector*>& GetConnectors() const { return connectors_; }
  CDatabase* GetDatabase() const { return database_; }
  /// The cables and adapters that come with the component.
  const CAssociatedItems& GetAssociatedItems() const { return associatedItems_; }
  /// The item stored for that cable row, or null.
  const SAssociatedItem* FindAssociatedItem(const CTPlugElement* cable) const;
  /// Stores the item under the cable row; an item stored before under the
  /// same row is replaced in its place.
  void SetAssociatedItem(const CTPlugElement* cable, const SAssociatedItem& item);

  // Filled by the component row when the database is set.
  void SetCount(int n) { count_ = n; }
  void SetCurrentCapacity(float v) { currentCapacity_ = v; }
  void SetHighVoltageCurrent(float v) { highVoltageCurrent_ = v; }
  void SetLowVoltageCurrent(float v) { lowVoltageCurrent_ = v; }
  void SetPower(float v) { power_ = v; }
  void SetPowerCapacity(float v) { powerCapacity_ = v; }
  void SetVoltageType(int v) { voltageType_ = v; }
  void SetPowerRedundancyType(int v) { powerRedundancyType_ = v; }
  void SetDatabase(CDatabase* database) { database_ = database; }
  std::vector<const CTConnector*>& Connectors() { return connectors_; }

 private:
  int count_ = 0;
  float currentCapacity_ = 0.0f;
  float highVoltageCurrent_ = 0.0f;
  float lowVoltageCurrent_ = 0.0f;
  float power_ = 0.0f;
  float powerCapacity_ = 0.0f;
  int voltageType_ = kNoVoltage;
  CDatabase* database_ = nullptr;
  std::vector<const CTConnector*> connectors_;
  CAssociatedItems associatedItems_;
  int powerRedundancyType_ = 0;
};
