/*
 * Fills and reads the record that a connection is made from. A record is filled from a candidate
 * route, piece by piece through the setters, or from a live connection. Placed segments sit in two
 * lists with the cables to make between them, so end 1's list, the middle and end 2's list read in
 * that order give the chain. The record owns its segments until TakeCableSegments moves them out,
 * but components and catalog rows are plain pointers that must outlive it.
 */
#include "model/connection_info.h"

#include "catalog/connection_chain.h"
#include "catalog/tplug_element.h"
#include "model/cable_segment.h"
#include "model/connection.h"
#include "model/connector_pair.h"
#include "model/device_connector.h"
#include "model/plug_element.h"

namespace {

// GetCableSegments returns a reference, so an end other than 1 or 2 needs an empty list that
// outlives the call.
const std::vector<std::unique_ptr<CCableSegment>>& NoSegments() {
  static const std::vector<std::unique_ptr<CCableSegment>> none;
  return none;
}

const CTConnector* RowOf(const CDeviceConnector* connector) {
  return connector != nullptr ? connector->GetCatalogConnector() : nullptr;
}

// A segment without a cable adds nothing; cables of 2 and 3 metres give 5.
float LengthOf(const std::vector<std::unique_ptr<CCableSegment>>& segments) {
  float total = 0.0f;
  for (const auto& segment : segments) {
    if (segment->GetPlugElement() != nullptr) total += segment->GetPlugElement()->GetCableLength();
  }
  return total;
}

}  // namespace

CConnectionInfo::CConnectionInfo() = default;

CConnectionInfo::CConnectionInfo(const std::string& connectionType, const CConnectionChain& candidate) {
  for (int end = 1; end <= 2; ++end) {
    // An end without a pair keeps no end record and reads a null connector, which
    // CConnectionList::CanMake refuses. The new pair gets an empty segment list because the copies
    // go into the record's own lists.
    if (const CConnectorPair* pair = candidate.GetEndPair(end)) {
      (end == 1 ? end1_ : end2_) =
          std::make_unique<CConnectorPair>(pair->GetFirst(), pair->GetSecond(),
                                           std::vector<std::unique_ptr<CCableSegment>>{});
    }
    SetCableConnectorRow(end, GetCandidateCableConnectorRow(end, candidate));
    SetEndComponent(end, candidate.GetEndComponent(end));
  }
  cableRow_ = candidate.GetCableRow();
  cableSourceId_ = candidate.GetCableSourceId();
  type_ = connectionType;
  // The end-2 pair's segments run from the device outward; the record's run
  // toward end 2, so they are taken from the tail.
  if (const CConnectorPair* pair = candidate.GetEndPair(1)) {
    // Outward from device 1 is already toward end 2, so the order is kept. The candidate keeps its
    // own segments.
    for (const auto& segment : pair->GetSegments())
      end1Segments_.push_back(std::make_unique<CCableSegment>(*segment));
  }
  for (const SPartialMatch& item : candidate.GetItems())
    middle_.push_back(std::make_unique<CTPartialMatch>(item));
  if (const CConnectorPair* pair = candidate.GetEndPair(2)) {
    const auto& segments = pair->GetSegments();
    // Segments A, B counted outward from device 2 are stored as B, A, so that the chain finishes
    // with the cable at the device.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
      end2Segments_.push_back(std::make_unique<CCableSegment>(**it));
  }
}

CConnectionInfo::~CConnectionInfo() = default;

const CTConnector* CConnectionInfo::GetCandidateCableConnectorRow(int end, const CConnectionChain& candidate) {
  if (end != 1 && end != 2) return nullptr;
  const CConnectorPair* pair = candidate.GetEndPair(end);
  // The pair's segments run from the device outward, so the front one is at the device for either
  // end, and its connector `end` is the one facing it.
  if (pair != nullptr && !pair->GetSegments().empty())
    return RowOf(pair->GetSegments().front()->GetConnector(end));
  const auto& items = candidate.GetItems();
  if (items.empty()) return nullptr;
  // Without placed cables the outer new cables meet the devices. With a single item, both of its
  // rows are used, one per end.
  return end == 1 ? items.front().end1 : items.back().end2;
}

IComponent* CConnectionInfo::GetEndComponent(int end) const {
  if (end == 1) return end1Component_;
  if (end == 2) return end2Component_;
  return nullptr;
}

void CConnectionInfo::SetEndComponent(int end, IComponent* component) {
  if (end == 1) end1Component_ = component;
  if (end == 2) end2Component_ = component;
}

CDeviceConnector* CConnectionInfo::GetEndConnector(int end) const {
  const CConnectorPair* pair = end == 1 ? end1_.get() : end == 2 ? end2_.get() : nullptr;
  return pair != nullptr ? pair->GetSecond() : nullptr;
}

// The whole pair is replaced, so a plug-in connector set earlier goes with it; the segment lists
// stay as they are.
void CConnectionInfo::SetEndConnector(int end, CDeviceConnector* connector) {
  if (end == 1) end1_ = std::make_unique<CConnectorPair>(connector);
  if (end == 2) end2_ = std::make_unique<CConnectorPair>(connector);
}

CDeviceConnector* CConnectionInfo::GetPlugInConnector(int end) const {
  const CConnectorPair* pair = end == 1 ? end1_.get() : end == 2 ? end2_.get() : nullptr;
  return pair != nullptr ? pair->GetFirst() : nullptr;
}

const CTConnector* CConnectionInfo::GetEndConnectorRow(int end) const { return RowOf(GetEndConnector(end)); }

const CTConnector* CConnectionInfo::GetCableConnectorRow(int end) const {
  if (end == 1) return end1CableRow_;
  if (end == 2) return end2CableRow_;
  return nullptr;
}

void CConnectionInfo::SetCableConnectorRow(int end, const CTConnector* row) {
  if (end == 1) end1CableRow_ = row;
  if (end == 2) end2CableRow_ = row;
}

const std::vector<std::unique_ptr<CCableSegment>>& CConnectionInfo::GetCableSegments(int end) const {
  if (end == 1) return end1Segments_;
  if (end == 2) return end2Segments_;
  return NoSegments();
}

void CConnectionInfo::AddCableSegment(int end, std::unique_ptr<CCableSegment> segment) {
  // Dropping null here matters because the readers of the lists, such as LengthOf, dereference
  // each segment unchecked.
  if (segment == nullptr) return;
  if (end == 1) end1Segments_.push_back(std::move(segment));
  if (end == 2) end2Segments_.push_back(std::move(segment));
}

std::vector<std::unique_ptr<CCableSegment>> CConnectionInfo::TakeCableSegments(int end) {
  // Swapping with a new vector leaves the record's list surely empty, which a plain move from a
  // member would not state as clearly.
  std::vector<std::unique_ptr<CCableSegment>> taken;
  if (end == 1) taken.swap(end1Segments_);
  if (end == 2) taken.swap(end2Segments_);
  return taken;
}

void CConnectionInfo::AddMiddle(std::unique_ptr<CTPartialMatch> match) {
  if (match != nullptr) middle_.push_back(std::move(match));
}

float CConnectionInfo::GetTotalCableLength() const {
  float total = LengthOf(end1Segments_);
  for (const auto& match : middle_) {
    if (match->GetCable() != nullptr) total += match->GetCable()->GetCableLength();
  }
  return total + LengthOf(end2Segments_);
}

// Clears only what the record owns. Rows, components, type and source id stay, and
// SetFromConnection overwrites each of them afterwards.
void CConnectionInfo::Reset() {
  end1Segments_.clear();
  end2Segments_.clear();
  middle_.clear();
  end1_.reset();
  end2_.reset();
}

void CConnectionInfo::SetFromConnection(const CConnection& connection) {
  Reset();
  for (int end = 1; end <= 2; ++end) {
    SetEndComponent(end, connection.GetComponent(end));
    SetEndConnector(end, connection.GetConnector(end));
    SetCableConnectorRow(end, RowOf(connection.GetCableConnector(end)));
  }
  const IPlugElement* cable = connection.GetCable();
  cableRow_ = cable != nullptr ? cable->GetCatalogRow() : nullptr;
  type_ = connection.GetType();
  cableSourceId_ = connection.GetId();
  // The whole chain goes into the end-1 list, leaving the middle and end 2 empty; the total length
  // still counts each segment once.
  for (const auto& segment : connection.GetCableSegments())
    end1Segments_.push_back(std::make_unique<CCableSegment>(*segment));
}
