/*
 * Checks connection records, turns them into live connections, and removes and looks up the
 * connections made. An added record passes CanMake, is initialised, and only then enters the list
 * and the index, which maps each connection's address to its list position. A merging add then
 * also makes the joins over a chaining cable. Removal disconnects a connection before freeing it,
 * and may take chained connections along, so code that removes several must not trust pointers or
 * positions it held before.
 */
#include "model/connection_list.h"

#include <algorithm>
#include <unordered_set>

#include "catalog/connection_chain.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "catalog/xml_exception.h"
#include "foundation/log_file.h"
#include "foundation/status_codes.h"
#include "model/basic_device.h"
#include "model/cable_segment.h"
#include "model/connection.h"
#include "model/connection_info.h"
#include "model/device_connector.h"
#include "model/iauto_connector.h"
#include "model/icable_fit.h"
#include "model/icomponent.h"

namespace {

using CSegments = std::vector<std::unique_ptr<CCableSegment>>;

// True when the cable row has a connector of that row's "gid".
bool HasConnectorRow(const CTPlugElement& cable, const CTConnector* row) {
  if (row == nullptr) return false;
  // Rows are matched by gid, not by address, so another row object with the same gid counts too.
  const std::string gid = row->GetGid();
  // Both sides are searched because a route may run through the cable in either direction.
  for (const auto* side : {&cable.GetConnectorsFrom(), &cable.GetConnectorsTo()}) {
    for (const CTConnector* connector : *side) {
      if (connector != nullptr && connector->GetGid() == gid) return true;
    }
  }
  return false;
}

// An empty list passes. CanMake relies on this check before it reads the plug-in connectors of the
// outer segments.
bool SegmentsArePlaced(const CSegments& segments) {
  return std::all_of(segments.begin(), segments.end(), [](const auto& segment) {
    return segment->GetPlugElement() != nullptr && segment->GetConnector(1) != nullptr &&
           segment->GetConnector(2) != nullptr;
  });
}

bool IsFree(const CDeviceConnector* connector) { return connector != nullptr && !connector->IsConnected(); }

// The component and the descendants a collect walk with the masks gives.
std::unordered_set<const CVisualObject*> WithDescendants(const IComponent* component, int extMask, int intMask) {
  // A set makes the test cheap for each end of each connection. A null component gives an empty
  // set, so the queries using it find nothing.
  std::unordered_set<const CVisualObject*> set;
  if (component == nullptr) return set;
  set.insert(component);
  std::vector<IComponent*> descendants;
  component->CollectDescendants(descendants, extMask, intMask);
  set.insert(descendants.begin(), descendants.end());
  return set;
}

}  // namespace

CConnectionList::CConnectionList(CLogFile* log) : log_(log) {}

// Each connection is disconnected before it is freed, while the list and its index are still
// whole.
CConnectionList::~CConnectionList() { DeleteAll(); }

// Looks up the address without reading through it, so RemoveUnfitConnections can ask about a
// connection that is already gone.
bool CConnectionList::Contains(const CConnection* connection) const {
  return index_.find(connection) != index_.end();
}

// --- Making connections -----------------------------------------------------------

void CConnectionList::Refuse(const char* reason) const {
  if (log_ != nullptr) log_->Log(CLogFile::kWarning, "CConfiguration::AddConnection refused: %s", reason);
}

// Only reads the record and logs the reason for a refusal, so a refused record is unchanged. The
// order matters: later checks dereference what earlier ones have found present.
bool CConnectionList::CanMake(const CConnectionInfo& record, bool merge) const {
  for (int end = 1; end <= 2; ++end) {
    if (record.GetEndComponent(end) == nullptr || record.GetEndConnector(end) == nullptr) {
      Refuse("an end has no component or no connector");
      return false;
    }
  }
  // Two different connectors of one component pass; only one connector used for both ends is
  // refused.
  if (record.GetEndConnector(1) == record.GetEndConnector(2)) {
    Refuse("both ends are the same connector");
    return false;
  }
  const CSegments& end1 = record.GetCableSegments(1);
  const CSegments& end2 = record.GetCableSegments(2);
  if (end1.empty() && end2.empty() && record.GetMiddle().empty()) {
    Refuse("the record holds no cable");
    return false;
  }
  if (!SegmentsArePlaced(end1) || !SegmentsArePlaced(end2)) {
    Refuse("a placed cable of the record lacks its connectors");
    return false;
  }
  for (const auto& match : record.GetMiddle()) {
    // Must come before the connector check, which dereferences the cable row.
    if (match->GetCable() == nullptr) {
      Refuse("a cable of the record names no catalog row");
      return false;
    }
    if (!HasConnectorRow(*match->GetCable(), match->GetEnd(1)) ||
        !HasConnectorRow(*match->GetCable(), match->GetEnd(2))) {
      Refuse("a cable row lacks the connectors the record names");
      return false;
    }
  }
  // A stored connection made again of its placed cables (a file, without
  // joining) plugs into nothing new: connections read before it may hold the
  // connectors of a cable it shares.
  if (!merge && record.GetMiddle().empty()) return true;
  // Where the new cables plug in: the device connector itself, or the free
  // connector at the end of the cables already hanging from it.
  const CDeviceConnector* plug1 = end1.empty() ? record.GetEndConnector(1) : end1.back()->GetConnector(2);
  // End 2's segments run toward the device, so the front one is farthest from it and its connector
  // 1 faces the middle. With A, B at end 1 and C at end 2, the new cables go between B's connector
  // 2 and C's connector 1. If a merging record has all its cables in end 1's list, this is the
  // end-2 device connector itself.
  const CDeviceConnector* plug2 = end2.empty() ? record.GetEndConnector(2) : end2.front()->GetConnector(1);
  if (!IsFree(plug1) || !IsFree(plug2)) {
    Refuse("a connector the record plugs into is taken");
    return false;
  }
  return true;
}

bool CConnectionList::IsDuplicate(const CConnectionInfo& record, const IPlugElement* cable) const {
  const CDeviceConnector* a = record.GetEndConnector(1);
  const CDeviceConnector* b = record.GetEndConnector(2);
  for (const auto& connection : connections_) {
    const CDeviceConnector* x = connection->GetConnector(1);
    const CDeviceConnector* y = connection->GetConnector(2);
    // The direction does not matter: a to b equals b to a. The cable must match too, so a
    // connection between the same connectors over another cable is no duplicate.
    if (((x == a && y == b) || (x == b && y == a)) && connection->UsesCable(cable)) return true;
  }
  return false;
}

// Returns 0 once the connection is listed. A refusal leaves the list as it was and the record with
// its segments; success moves the segments out, so the record cannot be used again.
int CConnectionList::AddConnection(CConnectionInfo& record, bool merge) {
  if (!CanMake(record, merge)) return status::kNoConnectionCandidate;
  auto owned = std::make_unique<CConnection>(*this);
  CConnection* connection = owned.get();
  try {
    // On failure the connection was never listed, and `owned` frees it on return.
    if (!connection->InitFromRecord(record)) {
      Refuse("a cable of the record cannot be made");
      return status::kNoConnectionCandidate;
    }
  } catch (const CTXmlException& e) {
    if (log_ != nullptr) log_->Log(CLogFile::kWarning, "CConfiguration::AddConnection refused: %s", e.what());
    return status::kNoConnectionCandidate;
  }
  // The index keeps the returned position for Free, so the container must be one whose iterators
  // survive other inserts and erases. The raw pointer was taken earlier because the move empties
  // `owned`.
  index_[connection] = connections_.insert(connections_.end(), std::move(owned));
  if (!merge) return 0;
  // All joins are worked out before any is made: each reads the connections
  // at the cable as they were.
  const CCableSegment* chaining = connection->FindChainingSegment();
  // The records are built once, before the first pass. `chaining` may be null, but then there are
  // no records and the loop body, its only reader, does not run.
  for (auto& merged : connection->BuildMergedRecords()) {
    // A join that an existing connection already makes is not made twice.
    if (IsDuplicate(*merged, chaining->GetPlugElement())) continue;
    // Added directly and not through AddConnection, so a join starts no further joins. It is
    // listed at once, so the duplicate test for the next record sees it.
    auto joined = std::make_unique<CConnection>(*this);
    joined->InitFromMergedRecord(*merged);
    CConnection* key = joined.get();
    index_[key] = connections_.insert(connections_.end(), std::move(joined));
  }
  return 0;
}

int CConnectionList::ConnectComponents(IAutoConnector& finder, const std::vector<std::string>& facts,
                                       IComponent* first, const std::string& firstType, IComponent* second,
                                       const std::string& secondType, bool force) {
  std::vector<std::unique_ptr<CConnectionInfo>> candidates;
  finder.ConnectComponents(facts, first, firstType, second, secondType, candidates, force);
  struct SRanked {
    CConnectionInfo* record;
    bool typed;
    float length;
  };
  // Borrows the records; `candidates` keeps owning them until the method returns.
  std::vector<SRanked> ranked;
  for (const auto& candidate : candidates) {
    if (candidate == nullptr) continue;
    // Type and length are read once here because a bad catalog value throws. One bad candidate is
    // then skipped, and the sort below compares plain values.
    try {
      const CTPlugElement* row = candidate->GetCableRow();
      ranked.push_back({candidate.get(), row != nullptr && row->GetCableType() != 0,
                        candidate->GetTotalCableLength()});
    } catch (const CTXmlException& e) {
      if (log_ != nullptr)
        log_->Log(CLogFile::kWarning, "CConfiguration::ConnectComponents skips a candidate: %s", e.what());
    }
  }
  // Cables with a nonzero type come first, then shorter total lengths; ties keep the finder's
  // order. Typed 5 m, untyped 1 m and typed 3 m are tried as typed 3 m, typed 5 m, untyped 1 m.
  std::stable_sort(ranked.begin(), ranked.end(), [](const SRanked& a, const SRanked& b) {
    if (a.typed != b.typed) return a.typed;
    return a.length < b.length;
  });
  for (const SRanked& candidate : ranked) {
    // The first candidate accepted ends the search. A refused one has changed nothing, so the next
    // starts from the same state.
    if (AddConnection(*candidate.record, true) == 0) return 0;
  }
  return status::kNoConnectionCandidate;
}

void CConnectionList::FindPossibleConnections(IAutoConnector& finder, IComponent* component, int kind,
                                              std::vector<std::unique_ptr<CConnectionInfo>>& out) const {
  finder.ConnectByViewKind(kind, component, out);
}

// --- Removing connections --------------------------------------------------------

void CConnectionList::Free(CConnection* connection) {
  const auto it = index_.find(connection);
  if (it == index_.end()) return;
  // The position is copied out first because erasing the index entry invalidates `it`. Erasing
  // from the list then destroys the connection.
  auto position = it->second;
  index_.erase(it);
  connections_.erase(position);
}

void CConnectionList::DeleteConnection(CConnection* connection) {
  // A null, foreign or already freed connection is ignored.
  if (!Contains(connection)) return;
  // Chained connections may go during this call, but this one stays listed until Free.
  connection->Disconnect();
  Free(connection);
}

void CConnectionList::DisconnectConnectors(IComponent* component, const std::string& connectorType) {
  if (component == nullptr) return;
  // The connectors are gathered before any is cleared, so removing connections does not disturb
  // the search for them.
  std::vector<CDeviceConnector*> connected;
  component->GetConnectedConnectorsOfType(connected, connectorType, false);
  for (CDeviceConnector* connector : connected) connector->DeleteConnections();
}

int CConnectionList::RemoveUnfitConnections(const ICableFit& fit) {
  // Walks a copy of the pointers, since deleting a connection can remove others from the list. If
  // B does not fit and takes C with it, C is skipped by the Contains test.
  std::vector<CConnection*> walk;
  for (const auto& connection : connections_) walk.push_back(connection.get());
  int result = 0;
  for (CConnection* connection : walk) {
    // A connection removed with an earlier one is not looked at.
    if (!Contains(connection)) continue;
    bool fits = true;
    {
      // The snapshot's segment copies share the connection's cables, so this block frees them
      // before the connection may be deleted.
      CConnectionInfo snapshot;
      snapshot.SetFromConnection(*connection);
      fits = fit.Fits(snapshot);
    }
    if (!fits) {
      DeleteConnection(connection);
      // Stays set once any connection has been removed, even if the later ones fit.
      result = status::kCablesNoLongerFit;
    }
  }
  return result;
}

// Takes the front anew each time because one deletion may remove several entries. The loop ends
// only because each listed connection is also in the index; DeleteConnection would skip one that
// is not.
void CConnectionList::DeleteAll() {
  while (!connections_.empty()) DeleteConnection(connections_.front().get());
}

// --- Queries ------------------------------------------------------------------------

void CConnectionList::GetConnectionsOfComponent(const IComponent* component, int end,
                                                std::vector<CConnection*>& out) const {
  if (end != 1 && end != 2) return;
  // A connection counts when the chosen end is at the component or at a descendant found with all
  // mask bits set. Matches are appended, and `out` is not cleared.
  const auto set = WithDescendants(component, -1, -1);
  for (const auto& connection : connections_) {
    if (set.count(connection->GetComponent(end)) != 0) out.push_back(connection.get());
  }
}

void CConnectionList::GetConnectionsOfType(const std::string& type, std::vector<CConnection*>& out) const {
  for (const auto& connection : connections_) {
    if (connection->GetType() == type) out.push_back(connection.get());
  }
}

void CConnectionList::GetConnectionsBetween(const IComponent* a, const IComponent* b,
                                            std::vector<CConnection*>& out, bool byHost) const {
  // With byHost, each connection end is replaced by its host component, but `a` and `b` are
  // compared as given, so the caller must pass hosts.
  const auto endOf = [byHost](const IComponent* end) -> const CVisualObject* {
    if (end == nullptr || !byHost) return end;
    return end->GetHostComponent();
  };
  const CVisualObject* x = a;
  const CVisualObject* y = b;
  for (const auto& connection : connections_) {
    const CVisualObject* e1 = endOf(connection->GetComponent(1));
    const CVisualObject* e2 = endOf(connection->GetComponent(2));
    // Skipping missing ends keeps a null `a` or `b` from matching them.
    if (e1 == nullptr || e2 == nullptr) continue;
    // Direction does not matter, and a connection with both ends at `a`, or both at `b`, is taken
    // as well.
    if ((e1 == x || e1 == y) && (e2 == x || e2 == y)) out.push_back(connection.get());
  }
}

void CConnectionList::GetSmpConnections(const IComponent* component, std::vector<CConnection*>& out) const {
  // Unlike HasSmpConnections, this looks at the component alone and not at its descendants. The
  // null test keeps an absent end from matching a null component.
  if (component == nullptr) return;
  for (const auto& connection : connections_) {
    if (connection->GetType() == "SMP_CONNECTION" &&
        (connection->GetComponent(1) == component || connection->GetComponent(2) == component))
      out.push_back(connection.get());
  }
}

bool CConnectionList::HasSmpConnections(const IComponent* component) const {
  // The masks narrow which descendants count, so the answer can differ from a walk with -1. A null
  // component answers false.
  const auto set = WithDescendants(component, 3, 29);
  for (const auto& connection : connections_) {
    if (connection->GetType() != "SMP_CONNECTION") continue;
    if (set.count(connection->GetComponent(1)) != 0 || set.count(connection->GetComponent(2)) != 0) return true;
  }
  return false;
}

void CConnectionList::GetConnectionsUsingCable(const IPlugElement* cable, std::vector<CConnection*>& out) const {
  for (const auto& connection : connections_) {
    // A connection is appended once even if several of its segments hold the cable, and the
    // results follow list order.
    if (connection->UsesCable(cable)) out.push_back(connection.get());
  }
}
