/*
 * Tracks which connections are plugged into one connector and where that connector sits on its
 * component. The connections are not owned: they are deleted through the list that owns them, and
 * the device, when set, is told after each change here. Positions come from the catalog row and
 * the component's size; Rotate alters them and ResetPosition reads them afresh.
 */
#include "model/device_connector.h"

#include <algorithm>

#include "catalog/tcomponent.h"
#include "model/basic_device.h"
#include "model/connection.h"
#include "model/connection_list.h"

namespace {

// The width code seen from the other side once the component is turned.
int MirrorWidthCode(int code) {
  // Codes mirror around 3, so 1 becomes 5 and 2 becomes 4; other codes stay, and mirroring twice
  // restores the code.
  switch (code) {
    case 1: return 5;
    case 2: return 4;
    case 4: return 2;
    case 5: return 1;
    default: return code;
  }
}

}  // namespace

CDeviceConnector::CDeviceConnector(const CTConnector& row, const CTComponent* component)
    : codes_(row.GetPositionCodes()), row_(&row), component_(component) {
  if (component_ != nullptr) {
    positionW_ = row.GetPositionW(component_->GetWidth());
    positionH_ = row.GetPositionH(component_->GetHeight());
    positionD_ = row.GetPositionD(component_->GetDepth());
  }
}

void CDeviceConnector::AddConnection(CConnection* connection) {
  if (connection == nullptr) return;
  // A repeated connection is ignored, so the device hears of each one once.
  if (std::find(connections_.begin(), connections_.end(), connection) != connections_.end()) return;
  connections_.push_back(connection);
  if (device_ != nullptr) device_->PortAdded(*this, connection);
}

void CDeviceConnector::RemoveConnection(const CConnection* connection) {
  const auto it = std::find(connections_.begin(), connections_.end(), connection);
  if (it == connections_.end()) return;
  connections_.erase(it);
  if (device_ != nullptr) device_->PortRemoved(*this, connection);
}

void CDeviceConnector::DeleteConnections() {
  // Deleting one connection may take others with it (those chained on a
  // shared cable), so each is looked for again before it is deleted.
  const std::vector<CConnection*> held = connections_;
  for (CConnection* connection : held) {
    // Only the pointer value is compared, since the connection may already be freed; it is
    // dereferenced only once found.
    if (std::find(connections_.begin(), connections_.end(), connection) == connections_.end()) continue;
    connection->GetOwner().DeleteConnection(connection);
  }
  while (!connections_.empty()) RemoveConnection(connections_.back());
}

void CDeviceConnector::SetCatalogConnector(const CTConnector& row) {
  row_ = &row;
  if (device_ != nullptr) device_->PortRowChanged(*this);
}

void CDeviceConnector::CollectFreeCableEnds(int end, int runtimeId,
                                            std::vector<std::unique_ptr<CConnectorPair>>& out) {
  for (CConnection* connection : connections_) connection->CollectFreeCableEnds(end, runtimeId, this, out);
}

// Turns the current position by a quarter: with component height 10, W 3 and H 2 become W 8 and H
// 3. A second call turns the result again, so call ResetPosition first to start from the catalog
// position.
void CDeviceConnector::Rotate(int code, float componentHeight) {
  const float oldW = positionW_;
  positionW_ = componentHeight - positionH_;
  positionH_ = oldW;
  baseCode_ = code;
  codes_.width = MirrorWidthCode(codes_.width);
}

void CDeviceConnector::ResetPosition() {
  if (component_ != nullptr) {
    positionW_ = row_->GetPositionW(component_->GetWidth());
    positionH_ = row_->GetPositionH(component_->GetHeight());
  }
  baseCode_ = 0;
  codes_ = row_->GetPositionCodes();
}
