// The option parts of a configuration: the items an Extended Topology file
// lists beside the placed components. Until they are read and written this is
// an empty list the configuration owns, so that removing a component's parts
// already has its place.
#pragma once

class CConfiguration;
class IComponent;

class CSimpleDataManager {
 public:
  void SetConfiguration(CConfiguration* configuration) { configuration_ = configuration; }
  CConfiguration* GetConfiguration() const { return configuration_; }
  /// True when the configuration has no option items (always, for now).
  bool IsEmpty() const { return true; }
  /// Takes the option parts of the component out of the list.
  void RemoveOptionPartsOf(const IComponent&) {}

 private:
  CConfiguration* configuration_ = nullptr;
};
