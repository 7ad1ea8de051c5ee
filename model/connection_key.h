// The identity of one connection by catalog rows: the rule engine's working
// memory keeps one as its current connection and the conditions compare it.
#pragma once

#include <vector>

class CConnection;
class CConnectionInfo;
class CTConnector;
class CTPlugElement;
class IComponent;

struct SConnectionKey {
  IComponent* end1Component = nullptr;
  IComponent* end2Component = nullptr;
  const CTConnector* end1ConnectorRow = nullptr;
  const CTConnector* end2ConnectorRow = nullptr;
  const CTConnector* end1CableConnectorRow = nullptr;
  const CTConnector* end2CableConnectorRow = nullptr;
  /// The cable rows in chain order, from end 1 to end 2.
  std::vector<const CTPlugElement*> cableRows;

  /// Everything null, no cable rows.
  void Clear();
  /// The key of a record (cleared first; a null record leaves it cleared):
  /// its ends, the rows of its end device connectors, its cable connector
  /// rows, then the cable rows of its end-1 segments, of the cables to make
  /// and of its end-2 segments.
  void SetFromInfo(const CConnectionInfo* record);
  /// The key of a live connection (cleared first; null leaves it cleared).
  void SetFromConnection(const CConnection* connection);
  /// Exchanges the two ends; the cable rows keep their order.
  void SwapEnds();

  bool operator==(const SConnectionKey&) const = default;
};
