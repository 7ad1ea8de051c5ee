// Searches over one configuration that hold no state of their own: host
// components, connection walks, positions, distances and orderings. The host
// look-up and the cable look-ups exist yet; the walks join them later.
#pragma once

#include <vector>

class CConfiguration;
class CConnection;
class CDeviceConnector;
class CVisualObject;
class IComponent;
class IPlugElement;

class CConfigurationHelper {
 public:
  /// A helper for the configuration, which must outlive it.
  explicit CConfigurationHelper(CConfiguration& configuration) : configuration_(configuration) {}
  CConfiguration& GetConfiguration() const { return configuration_; }

  /// The object itself, or for a "BOARD_ITEM" its "MOTHER_BOARD" ancestor;
  /// null for null and for a board item without a mother board.
  static CVisualObject* GetHostComponent(CVisualObject* object);

  /// Appends every connection of the configuration, in its order, that holds
  /// the cable.
  void GetConnectionsUsingCable(const IPlugElement* cable, std::vector<CConnection*>& out) const;
  /// Appends the cable's single side (its "from" connectors when there is
  /// exactly one, else its "to" connectors) to `single`, the other to `other`.
  static void SplitCableConnectors(std::vector<CDeviceConnector*>& single, std::vector<CDeviceConnector*>& other,
                                   const IPlugElement& cable);
  /// For each connection at the connector, appends every connector without a
  /// connection of the cables from its end 1 up to its main cable, each once.
  static void GetFreeCableEnds(const IComponent* component, const CDeviceConnector& connector,
                               std::vector<CDeviceConnector*>& out);

 private:
  CConfiguration& configuration_;
};
