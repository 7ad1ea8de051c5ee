/*
 * Keeps one connection between two components as a chain of cable segments ordered from end 1 to
 * end 2, with a device connector at each end. Initialising from a record fills the chain and
 * registers the connection with its segments and end connectors; RemoveFromModel takes these
 * registrations back. Connections can share a splitter cable, so Disconnect first removes those
 * that lean on this one through it, while the chain is still there to find them. Before such a
 * removal, BuildMergedRecords can describe the joined connections that run through the splitter,
 * and InitFromMergedRecord accepts records of that kind.
 */
#include "model/connection.h"

#include <algorithm>

#include "catalog/connection_chain.h"
#include "catalog/tplug_element.h"
#include "model/basic_device.h"
#include "model/cable_segment.h"
#include "model/connection_info.h"
#include "model/connection_list.h"
#include "model/connector_pair.h"
#include "model/device_connector.h"
#include "model/icomponent.h"

namespace {

using CSegments = std::vector<std::unique_ptr<CCableSegment>>;

bool Contains(const std::vector<CDeviceConnector*>& list, const CDeviceConnector* connector) {
  return std::find(list.begin(), list.end(), connector) != list.end();
}

// The segments in the other direction: last first, each turned round.
CSegments ReversedAndTurned(CSegments segments) {
  // Both steps are needed: a chain A, B becomes B, A with each segment turned, so connector 2 of
  // one segment still faces connector 1 of the next.
  std::reverse(segments.begin(), segments.end());
  for (auto& segment : segments) segment->TurnRound();
  return segments;
}

// Ownership moves to the target; the emptied source list ends with the call.
void AppendAll(CSegments& to, CSegments from) {
  for (auto& segment : from) to.push_back(std::move(segment));
}

}  // namespace

// The list is held by reference and is used to free chained connections, so it must outlive the
// connection.
CConnection::CConnection(CConnectionList& owner) : owner_(owner) {}

// Does not unregister from the end connectors; RemoveFromModel does that and has to run before the
// connection is freed.
CConnection::~CConnection() = default;

// --- Accessors ----------------------------------------------------------------

IComponent* CConnection::GetComponent(int end) const {
  if (end == 1) return end1Component_;
  if (end == 2) return end2Component_;
  return nullptr;
}

CDeviceConnector* CConnection::GetConnector(int end) const {
  if (end == 1) return end1Connector_;
  if (end == 2) return end2Connector_;
  return nullptr;
}

CDeviceConnector* CConnection::GetCableConnector(int end) const {
  if (end == 1) return end1CableConnector_;
  if (end == 2) return end2CableConnector_;
  return nullptr;
}

IComponent* CConnection::GetPartner(const IComponent* component) const {
  if (component == nullptr) return nullptr;
  if (component == end1Component_) return end2Component_;
  if (component == end2Component_) return end1Component_;
  // The component may be the carrier of a board that forms an end, so its boards are tried once it
  // has failed to match directly.
  std::vector<IComponent*> boards;
  component->GetBoardComponents(boards);
  for (const IComponent* board : boards) {
    if (board == end1Component_) return end2Component_;
    if (board == end2Component_) return end1Component_;
  }
  return nullptr;
}

bool CConnection::UsesCable(const IPlugElement* cable) const {
  return FindSegmentOfCable(cable) != nullptr;
}

void CConnection::GetCableNeighbours(const IPlugElement* cable, std::vector<CChainNeighbour>& out) const {
  // Each segment that holds the cable adds two neighbours, first the one toward end 1 and then the
  // one toward end 2. In a chain A, B, C the cable of B yields A and C, while that of A yields the
  // end 1 component and B.
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (!segments_[i]->HoldsCable(cable)) continue;
    if (i == 0) {
      out.emplace_back(end1Component_);
    } else {
      out.emplace_back(segments_[i - 1]->GetPlugElement());
    }
    if (i + 1 == segments_.size()) {
      out.emplace_back(end2Component_);
    } else {
      out.emplace_back(segments_[i + 1]->GetPlugElement());
    }
  }
}

int CConnection::GetEndAt(int runtimeId, const CDeviceConnector* connector) const {
  // The runtime id can tell the ends apart only when they are different components. When a
  // component is connected to itself, the connector decides and the id is not looked at.
  if (end1Component_ != end2Component_) {
    if (end1Component_ != nullptr && end1Component_->GetRuntimeId() == runtimeId) return 1;
    if (end2Component_ != nullptr && end2Component_->GetRuntimeId() == runtimeId) return 2;
    return 0;
  }
  if (connector == end1Connector_) return 1;
  if (connector == end2Connector_) return 2;
  return 0;
}

int CConnection::GetEndOf(const CDeviceConnector* connector) const {
  // An end without a connector holds null, so a null argument would otherwise match it.
  if (connector == nullptr) return 0;
  if (connector == end1Connector_) return 1;
  if (connector == end2Connector_) return 2;
  return 0;
}

// --- Life cycle -----------------------------------------------------------------

bool CConnection::InitFromRecord(CConnectionInfo& record) { return Init(record, true); }

// Takes no associated cable from a source device, since the record describes cables that are
// already in use.
bool CConnection::InitFromMergedRecord(CConnectionInfo& record) { return Init(record, false); }

bool CConnection::Init(CConnectionInfo& record, bool takeAssociatedCable) {
  // The new cables are made first: making one may fail, and nothing is
  // registered anywhere before all of them exist.
  CSegments made;
  for (const auto& match : record.GetMiddle()) {
    auto segment = std::make_unique<CCableSegment>(*match);
    // Failing here leaves the connection unchanged and the record's own segments still in the
    // record, because they are taken further down.
    if (segment->GetPlugElement() == nullptr || segment->GetConnector(1) == nullptr ||
        segment->GetConnector(2) == nullptr)
      return false;
    made.push_back(std::move(segment));
  }

  type_ = record.GetConnectionType();
  // The end components must be set before SourceDevice is called below, as it looks for the source
  // among them.
  end1Component_ = record.GetEndComponent(1);
  end2Component_ = record.GetEndComponent(2);
  const CTPlugElement* mainRow = record.GetCableRow();
  // Without a cable row the id stays empty, and AppendSegment then marks no main cable.
  const std::string mainGid = mainRow != nullptr ? mainRow->GetGid() : std::string();
  // Side 1, the new cables and side 2 are appended in this order to make the chain run from end 1
  // to end 2. The neighbour search, the copying and the outer cable connectors rely on it.
  for (auto& segment : record.TakeCableSegments(1)) AppendSegment(std::move(segment), mainGid);
  for (auto& segment : made) {
    segment->SetCableConnectionType(type_);
    AppendSegment(std::move(segment), mainGid);
  }
  for (auto& segment : record.TakeCableSegments(2)) AppendSegment(std::move(segment), mainGid);

  if (takeAssociatedCable) {
    // Set before the next line, because SourceDevice reads it.
    cableSourceId_ = record.GetId();
    CBasicDevice* source = SourceDevice();
    if (source != nullptr && mainRow != nullptr) {
      source->AdjustAssociatedQuantity(CBasicDevice::kTakeOne, mainRow);
      // Remembered only when a cable was really taken, so ReturnAssociatedCable gives back no more
      // than that.
      takenCableRow_ = mainRow;
    }
  }

  end1Connector_ = record.GetEndConnector(1);
  end2Connector_ = record.GetEndConnector(2);
  // The outermost cable connectors are connector 1 of the first segment and connector 2 of the
  // last. With no cable between the devices both are null.
  end1CableConnector_ = segments_.empty() ? nullptr : segments_.front()->GetConnector(1);
  end2CableConnector_ = segments_.empty() ? nullptr : segments_.back()->GetConnector(2);
  // The end connectors learn of the connection last, when its type, chain and ends are all in
  // place.
  if (end2Connector_ != nullptr) end2Connector_->AddConnection(this);
  if (end1Connector_ != nullptr) end1Connector_->AddConnection(this);
  return true;
}

void CConnection::AppendSegment(std::unique_ptr<CCableSegment> segment, const std::string& mainGid) {
  // DeleteCableSegments undoes this through Detach.
  segment->RegisterConnection(this);
  const IPlugElement* cable = segment->GetPlugElement();
  // The main cable is recognised by its catalog id, so if several cables in the chain share that
  // id, the last one appended is kept.
  if (cable != nullptr && !mainGid.empty() && cable->GetGid() == mainGid)
    mainCable_ = segment->GetPlugElement();
  segments_.push_back(std::move(segment));
}

void CConnection::Disconnect() {
  // Has to come first: it finds the chained connections through the segments, which
  // RemoveFromModel deletes.
  RemoveChainedConnections();
  RemoveFromModel();
}

void CConnection::RemoveFromModel() {
  // Needs the source id and the end components, so it runs while they are still valid. The end
  // components and end connectors keep their values after the removal.
  ReturnAssociatedCable();
  DeleteCableSegments();
  mainCable_ = nullptr;
  type_ = "UNDEFINED_CONNECTION";
  end1CableConnector_ = nullptr;
  end2CableConnector_ = nullptr;
  if (end2Connector_ != nullptr) end2Connector_->RemoveConnection(this);
  if (end1Connector_ != nullptr) end1Connector_->RemoveConnection(this);
}

CBasicDevice* CConnection::SourceDevice() const {
  // A negative id stands for no source.
  if (cableSourceId_ < 0) return nullptr;
  const IComponent* source = nullptr;
  if (end1Component_ != nullptr && end1Component_->GetRuntimeId() == cableSourceId_) {
    source = end1Component_;
  } else if (end2Component_ != nullptr && end2Component_->GetRuntimeId() == cableSourceId_) {
    source = end2Component_;
  }
  // A component whose device is being deleted has none any more: the
  // connection is taken apart because of it, and nothing is given back.
  return source != nullptr ? source->GetDevice() : nullptr;
}

void CConnection::ReturnAssociatedCable() {
  if (takenCableRow_ != nullptr) {
    if (CBasicDevice* source = SourceDevice()) source->AdjustAssociatedQuantity(CBasicDevice::kReturnOne, takenCableRow_);
    // Cleared even if the source device is gone, so a second call cannot give the cable back
    // twice.
    takenCableRow_ = nullptr;
  }
  cableSourceId_ = -1;
}

void CConnection::DeleteCableSegments() {
  // All segments drop their link to this connection before any of them is destroyed.
  for (auto& segment : segments_) segment->Detach(this);
  segments_.clear();
}

void CConnection::RemoveChainedConnections() {
  // Without a splitter in the chain no other connection depends on this one.
  const CCableSegment* chaining = FindChainingSegment();
  if (chaining == nullptr) return;
  const SCableSides sides = SplitCableConnectors(*chaining->GetPlugElement());
  if (sides.single.empty()) return;
  CDeviceConnector* single = sides.single.front();
  const CDeviceConnector* c1 = chaining->GetConnector(1);
  const CDeviceConnector* c2 = chaining->GetConnector(2);

  // The connections are gathered first and removed afterwards, because removing one changes the
  // connection lists that are walked here.
  std::vector<CConnection*> chained;
  const auto collect = [&](CConnection* connection) {
    // The same connection can turn up under several connectors, and freeing it twice must not
    // happen.
    if (connection != this && std::find(chained.begin(), chained.end(), connection) == chained.end())
      chained.push_back(connection);
  };
  // With single connector S and multi connectors M1, M2 and M3, removing a connection across M1
  // and M2 also removes S to M1 and S to M2, but leaves S to M3.
  if (Contains(sides.multi, c1) && Contains(sides.multi, c2)) {
    // A connection across the multi side: the single side's connections that
    // end on its two connectors lean on it.
    for (CConnection* connection : single->GetConnections()) {
      if (connection->HasSegmentEnd(c1) || connection->HasSegmentEnd(c2)) collect(connection);
    }
  } else if (c1 == single || c2 == single) {
    // This connection uses the single connector, so the others that reach it from any multi
    // connector go too: removing S to M1 takes S to M2 with it.
    for (const CDeviceConnector* multi : sides.multi) {
      for (CConnection* connection : multi->GetConnections()) {
        if (connection->HasSegmentEnd(single)) collect(connection);
      }
    }
  }
  for (CConnection* connection : chained) {
    // Calls RemoveFromModel and not Disconnect, so the removal does not spread further from the
    // chained connections. It must precede Free, or the end connectors would keep a pointer to a
    // freed connection.
    connection->RemoveFromModel();
    owner_.Free(connection);
  }
}

// --- Chaining cables ----------------------------------------------------------

const CCableSegment* CConnection::FindChainingSegment() const {
  // Searches from end 1, so the splitter nearest to that end is used when there are several. A
  // cable with one connector against three qualifies, one with one against one does not.
  for (const auto& segment : segments_) {
    const IPlugElement* cable = segment->GetPlugElement();
    // An "autcon" cable chains only when one side has more connectors than
    // the other; a plain cord marked so must not hide a splitter behind it.
    if (cable != nullptr && cable->IsChaining() &&
        cable->GetFromConnectors().size() != cable->GetToConnectors().size())
      return segment.get();
  }
  return nullptr;
}

int CConnection::WhichSegmentEnd(const CCableSegment& segment, const CDeviceConnector* connector) {
  // Null means no connector and must not match an unset segment end.
  if (connector == nullptr) return 0;
  if (segment.GetConnector(1) == connector) return 1;
  if (segment.GetConnector(2) == connector) return 2;
  return 0;
}

bool CConnection::HasSegmentEnd(const CDeviceConnector* connector) const {
  for (const auto& segment : segments_) {
    if (WhichSegmentEnd(*segment, connector) != 0) return true;
  }
  return false;
}

const CCableSegment* CConnection::FindSegmentOfCable(const IPlugElement* cable) const {
  for (const auto& segment : segments_) {
    if (segment->HoldsCable(cable)) return segment.get();
  }
  return nullptr;
}

std::size_t CConnection::IndexOf(const CCableSegment* segment) const {
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (segments_[i].get() == segment) return i;
  }
  // The size of the chain stands for not found; CopySegmentsToward answers such an index with an
  // empty list.
  return segments_.size();
}

CSegments CConnection::CopySegmentsToward(std::size_t index, const CDeviceConnector* connector) const {
  CSegments copies;
  if (index >= segments_.size()) return copies;
  // Copies the segments between the indexed one and the end its connector faces, listed from that
  // end inward and without the indexed one. In a chain of four with index 1, a connector at end 1
  // gives segment 0, and one at end 2 gives segments 3 and 2, both turned. The caller must make
  // sure that the connector belongs to the segment, since no match is treated like end 2.
  if (WhichSegmentEnd(*segments_[index], connector) == 1) {
    for (std::size_t i = 0; i < index; ++i) copies.push_back(std::make_unique<CCableSegment>(*segments_[i]));
  } else {
    // The index was checked above, so the chain is not empty and the subtraction cannot wrap.
    for (std::size_t i = segments_.size() - 1; i > index; --i) {
      copies.push_back(std::make_unique<CCableSegment>(*segments_[i]));
      copies.back()->TurnRound();
    }
  }
  return copies;
}

std::vector<std::unique_ptr<CConnectionInfo>> CConnection::BuildMergedRecords() const {
  std::vector<std::unique_ptr<CConnectionInfo>> records;
  const CCableSegment* chaining = FindChainingSegment();
  if (chaining == nullptr) return records;
  IPlugElement* cable = chaining->GetPlugElement();
  SCableSides sides = SplitCableConnectors(*cable);
  if (sides.single.empty()) return records;
  CDeviceConnector* q = sides.single.front();
  const int e = WhichSegmentEnd(*chaining, q);
  if (e == 0) return records;
  const auto connected = std::count_if(sides.multi.begin(), sides.multi.end(),
                                       [](const CDeviceConnector* c) { return c->IsConnected(); });
  // One connected multi connector leaves nothing to join; at least two are needed for a path from
  // this connection to another.
  if (connected < 2) return records;

  // This connection's part: from its end on the single side to the cable.
  const std::size_t index = IndexOf(chaining);
  // 3 minus an end number gives the opposite end: 1 becomes 2 and 2 becomes 1.
  CDeviceConnector* r = chaining->GetConnector(3 - e);
  for (CDeviceConnector* p : sides.multi) {
    // Skips the connector this connection already uses, and the free ones, which lead nowhere.
    if (p == r || !p->IsConnected()) continue;
    // Of the connections on this connector only the first is considered.
    const CConnection* other = p->GetConnections().front();
    const CCableSegment* otherChaining = other->FindSegmentOfCable(cable);
    if (otherChaining == nullptr) continue;
    const int otherEnd = WhichSegmentEnd(*otherChaining, p);
    if (otherEnd == 0) continue;

    // The joined chain runs from this connection's end over the cable (q to
    // p) to the other's end, or the other way round when q faces end 2.
    auto joint = std::make_unique<CCableSegment>(*chaining);
    // Both parts are copies that run from their device inward and stop before the splitter, so the
    // existing chains stay as they are and the splitter enters the joined chain once, as the
    // joint.
    CSegments own = CopySegmentsToward(index, q);
    CSegments others = other->CopySegmentsToward(other->IndexOf(otherChaining), p);
    auto record = std::make_unique<CConnectionInfo>();
    record->SetConnectionType(type_);
    // The joined connection keeps this one's main cable row; a null row leaves it without a main
    // cable.
    record->SetCableRow(mainCable_ != nullptr ? mainCable_->GetCatalogRow() : nullptr);
    CSegments chain;
    IComponent* ownComponent = GetComponent(e);
    CDeviceConnector* ownConnector = GetConnector(e);
    IComponent* otherComponent = other->GetComponent(otherEnd);
    CDeviceConnector* otherConnector = other->GetConnector(otherEnd);
    // With own segment A before the splitter and B on the other connection's side, the result is
    // A, the joint from q to p, then B turned round, because B was listed from its device inward.
    // The other branch gives B, the joint from p to q, then A turned.
    if (e == 1) {
      joint->SetConnector(1, q);
      joint->SetConnector(2, p);
      AppendAll(chain, std::move(own));
      chain.push_back(std::move(joint));
      AppendAll(chain, ReversedAndTurned(std::move(others)));
      record->SetEndComponent(1, ownComponent);
      record->SetEndConnector(1, ownConnector);
      record->SetEndComponent(2, otherComponent);
      record->SetEndConnector(2, otherConnector);
    } else {
      joint->SetConnector(1, p);
      joint->SetConnector(2, q);
      AppendAll(chain, std::move(others));
      chain.push_back(std::move(joint));
      AppendAll(chain, ReversedAndTurned(std::move(own)));
      record->SetEndComponent(1, otherComponent);
      record->SetEndConnector(1, otherConnector);
      record->SetEndComponent(2, ownComponent);
      record->SetEndConnector(2, ownConnector);
    }
    // The whole chain goes in on side 1, already in its final order, so Init takes it over without
    // making new cables for the middle.
    for (auto& segment : chain) record->AddCableSegment(1, std::move(segment));
    records.push_back(std::move(record));
  }
  return records;
}

// --- Free cable ends --------------------------------------------------------------

void CConnection::CollectFreeCableEnds(int newEnd, int runtimeId, CDeviceConnector* connector,
                                       std::vector<std::unique_ptr<CConnectorPair>>& out) const {
  const int end = GetEndAt(runtimeId, connector);
  if (end == 0 || (newEnd != 1 && newEnd != 2)) return;
  const std::string mainGid = mainCable_ != nullptr ? mainCable_->GetGid() : std::string();
  CSegments walked;
  const std::size_t n = segments_.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Steps away from the given device: from end 2 of a chain of three the indexes are 2, 1, 0.
    const CCableSegment& segment = *segments_[end == 1 ? k : n - 1 - k];
    const IPlugElement* cable = segment.GetPlugElement();
    if (cable == nullptr) break;
    // Cables beyond the main cable belong to the far end; a main adapter
    // lets the walk go on.
    if (mainCable_ != nullptr && cable->GetGid() == mainGid &&
        !(cable->GetCatalogRow() != nullptr && cable->GetCatalogRow()->IsMainAdapter()))
      break;
    // Appended before the free ends are collected, so the path handed over already includes the
    // current cable. These are copies, and turning them leaves this connection's chain alone.
    walked.push_back(std::make_unique<CCableSegment>(segment));
    // Walked from end 1 the device side is connector 1; the new connection
    // wants it at its own end.
    if (end != newEnd) walked.back()->TurnRound();
    walked.back()->CollectFreeEnds(newEnd, connector, walked, out);
  }
}

void CConnection::CollectFreeCableConnectors(std::vector<CDeviceConnector*>& out) const {
  for (const auto& segment : segments_) {
    const IPlugElement* cable = segment->GetPlugElement();
    if (cable == nullptr) continue;
    // Looks at the connectors on both sides of the cable, including those that this connection
    // does not run through.
    for (const auto* side : {&cable->GetFromConnectors(), &cable->GetToConnectors()}) {
      for (const auto& connector : *side) {
        // The Contains test also covers what the caller already had in the list, so calls for
        // several connections can share one list.
        if (!connector->IsConnected() && !Contains(out, connector.get())) out.push_back(connector.get());
      }
    }
    // The main cable's own connectors are still included, and the walk from end 1 stops after it.
    // Without a main cable the whole chain is searched.
    if (cable == mainCable_) break;
  }
}

// --- Free functions ---------------------------------------------------------------

bool AllToSamePartner(const std::vector<const CDeviceConnector*>& connectors) {
  std::vector<const IComponent*> partners;
  for (const CDeviceConnector* connector : connectors) {
    for (const CConnection* connection : connector->GetConnections()) {
      // The partner is the end that does not carry the connector.
      const int end = connection->GetEndOf(connector);
      // A connection that does not end on this connector says nothing about its partner.
      if (end == 0) continue;
      const IComponent* partner = connection->GetComponent(3 - end);
      if (partners.empty()) {
        partners.push_back(partner);
      } else if (std::find(partners.begin(), partners.end(), partner) != partners.end()) {
        partners.push_back(partner);
        break;
      }
    }
  }
  // With one connection on each connector, partners A, A, B count 2 against 3 connectors and give
  // false, as does a connector left unconnected. An empty list gives true.
  return partners.size() == connectors.size();
}
