/*
 * Builds a key for a planned or a live connection from its end components and catalog rows, so
 * that the two can be compared. Both builders fill the same fields in the same chain order.
 * Equality compares pointers, so two row objects with equal content still differ.
 */
#include "model/connection_key.h"

#include <utility>

#include "catalog/connection_chain.h"
#include "model/cable_segment.h"
#include "model/connection.h"
#include "model/connection_info.h"
#include "model/device_connector.h"
#include "model/plug_element.h"

namespace {

const CTConnector* RowOf(const CDeviceConnector* connector) {
  return connector != nullptr ? connector->GetCatalogConnector() : nullptr;
}

void AppendCableRows(const std::vector<std::unique_ptr<CCableSegment>>& segments,
                     std::vector<const CTPlugElement*>& out) {
  for (const auto& segment : segments) {
    const IPlugElement* cable = segment->GetPlugElement();
    // A cable without a row still takes a null place, so the number and positions of the cables
    // count in a comparison.
    out.push_back(cable != nullptr ? cable->GetCatalogRow() : nullptr);
  }
}

}  // namespace

void SConnectionKey::Clear() { *this = SConnectionKey{}; }

void SConnectionKey::SetFromInfo(const CConnectionInfo* record) {
  Clear();
  if (record == nullptr) return;
  end1Component = record->GetEndComponent(1);
  end2Component = record->GetEndComponent(2);
  end1ConnectorRow = record->GetEndConnectorRow(1);
  end2ConnectorRow = record->GetEndConnectorRow(2);
  end1CableConnectorRow = record->GetCableConnectorRow(1);
  end2CableConnectorRow = record->GetCableConnectorRow(2);
  AppendCableRows(record->GetCableSegments(1), cableRows);
  // One end-1 segment, two cables to make and one end-2 segment give four rows, in the order a
  // live connection's single chain would list them.
  for (const auto& match : record->GetMiddle()) cableRows.push_back(match->GetCable());
  AppendCableRows(record->GetCableSegments(2), cableRows);
}

void SConnectionKey::SetFromConnection(const CConnection* connection) {
  Clear();
  if (connection == nullptr) return;
  end1Component = connection->GetComponent(1);
  end2Component = connection->GetComponent(2);
  end1ConnectorRow = RowOf(connection->GetConnector(1));
  end2ConnectorRow = RowOf(connection->GetConnector(2));
  end1CableConnectorRow = RowOf(connection->GetCableConnector(1));
  end2CableConnectorRow = RowOf(connection->GetCableConnector(2));
  AppendCableRows(connection->GetCableSegments(), cableRows);
}

// With one cable the result is the key seen from the other end; with several, the rows still read
// in the old direction.
void SConnectionKey::SwapEnds() {
  std::swap(end1Component, end2Component);
  std::swap(end1ConnectorRow, end2ConnectorRow);
  std::swap(end1CableConnectorRow, end2CableConnectorRow);
}
