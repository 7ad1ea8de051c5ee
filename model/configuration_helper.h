// Searches over one configuration that hold no state of their own: host
// components, connection walks, positions, distances and orderings. Only the
// host look-up exists yet; the searches join it with the connections.
#pragma once

class CConfiguration;
class CVisualObject;

class CConfigurationHelper {
 public:
  /// A helper for the configuration, which must outlive it.
  explicit CConfigurationHelper(CConfiguration& configuration) : configuration_(configuration) {}
  CConfiguration& GetConfiguration() const { return configuration_; }

  /// The object itself, or for a "BOARD_ITEM" its "MOTHER_BOARD" ancestor;
  /// null for null and for a board item without a mother board.
  static CVisualObject* GetHostComponent(CVisualObject* object);

 private:
  CConfiguration& configuration_;
};
