/*
 * Ties one placed cable of a connection chain to its two connectors that face the connection's
 * ends. A segment built from a catalog match creates the cable and finds the connectors by gid.
 * Copies share that cable but hold their own connector pointers, so turning or re-ending one copy
 * leaves the others unchanged. Registration enters a connection in the connectors' lists, and
 * detaching removes it before the cable is released.
 */
#include "model/cable_segment.h"

#include "catalog/connection_chain.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "model/connector_pair.h"
#include "model/device_connector.h"
#include "model/plug_element.h"

CCableSegment::CCableSegment(const CTPartialMatch& match) {
  if (match.GetCable() == nullptr) return;
  // The cable must exist before the two lookups below, which search it and give null without it.
  cable_.reset(match.GetCable()->CreatePlugElement());
  connector1_ = FindCableConnector(match.GetEnd(1));
  connector2_ = FindCableConnector(match.GetEnd(2));
}

CDeviceConnector* CCableSegment::GetConnector(int end) const {
  if (end == 1) return connector1_;
  if (end == 2) return connector2_;
  return nullptr;
}

void CCableSegment::SetConnector(int end, CDeviceConnector* connector) {
  if (end == 1) connector1_ = connector;
  if (end == 2) connector2_ = connector;
}

CDeviceConnector* CCableSegment::FindCableConnector(const CTConnector* row) const {
  if (row == nullptr || cable_ == nullptr) return nullptr;
  return cable_->FindConnector(row->GetGid());
}

void CCableSegment::RegisterConnection(CConnection* connection) const {
  if (connector1_ != nullptr) connector1_->AddConnection(connection);
  if (connector2_ != nullptr) connector2_->AddConnection(connection);
}

void CCableSegment::UnregisterConnection(const CConnection* connection) const {
  if (connector1_ != nullptr) connector1_->RemoveConnection(connection);
  if (connector2_ != nullptr) connector2_->RemoveConnection(connection);
}

void CCableSegment::SetCableConnectionType(const std::string& type) const {
  if (cable_ != nullptr) cable_->SetConnectionType(type);
}

void CCableSegment::Detach(const CConnection* connection) {
  // Must run first: it reaches the lists through the two pointers cleared next, and the reset may
  // free the cable.
  UnregisterConnection(connection);
  connector1_ = nullptr;
  connector2_ = nullptr;
  cable_.reset();
}

void CCableSegment::TurnRound() { std::swap(connector1_, connector2_); }

void CCableSegment::CollectFreeEnds(int end, CDeviceConnector* device,
                                    const std::vector<std::unique_ptr<CCableSegment>>& walked,
                                    std::vector<std::unique_ptr<CConnectorPair>>& out) const {
  CDeviceConnector* deviceSide = GetConnector(end);
  if (cable_ == nullptr || deviceSide == nullptr) return;
  std::vector<CDeviceConnector*> free;
  std::vector<CDeviceConnector*> named;
  cable_->SplitConnectorsAt(deviceSide->GetGid(), free, named);
  for (CDeviceConnector* freeEnd : free) {
    // Built anew for each free end, because the pair takes the vector over. With three walked
    // segments, indexes 0 and 1 are copied and the re-ended copy of this one becomes the third; an
    // empty walk copies none.
    std::vector<std::unique_ptr<CCableSegment>> segments;
    // The walked segments up to this one, which is the last of them.
    for (std::size_t i = 0; i + 1 < walked.size(); ++i)
      segments.push_back(std::make_unique<CCableSegment>(*walked[i]));
    // Shares the cable, so every candidate refers to the same placed cable.
    auto last = std::make_unique<CCableSegment>(*this);
    if (end == 1) {
      last->connector1_ = deviceSide;
      last->connector2_ = freeEnd;
    } else {
      last->connector1_ = freeEnd;
      last->connector2_ = deviceSide;
    }
    segments.push_back(std::move(last));
    out.push_back(std::make_unique<CConnectorPair>(freeEnd, device, std::move(segments)));
  }
}
