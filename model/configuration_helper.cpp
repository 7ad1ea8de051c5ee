// The look-ups and the connection searches of the configuration helper. The
// depth-first walks keep, for each component on their stack, where its scan
// stopped: a component the walk comes back to goes on from there instead of
// scanning its connectors again from the first, which gives the same result
// (what it passed is visited, what it collected is listed) in linear time.
#include "model/configuration_helper.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/basic_device.h"
#include "model/cable_segment.h"
#include "model/configuration.h"
#include "model/connection.h"
#include "model/device_connector.h"
#include "model/icomponent.h"
#include "model/imported_item.h"
#include "model/plug_element.h"
#include "model/port_graph.h"
#include "model/visual_object.h"

namespace {

using CComponentSet = std::unordered_set<const IComponent*>;

constexpr std::string_view kPowerIn = "POWER_IN";
constexpr std::string_view kPowerDevice = "POWER_DEVICE";
// The rule language writes part numbers with this prefix.
constexpr std::string_view kPartNumberPrefix = "PN_";

IComponent* Host(IComponent* component) { return CConfigurationHelper::GetHostComponent(component); }

// The component at the other end of the connection from the connector; for
// a connector at neither end (never a device's), the partner of `from`.
IComponent* PartnerAt(const CConnection& connection, const CDeviceConnector* connector, const IComponent* from) {
  const int end = connection.GetEndOf(connector);
  return end != 0 ? connection.GetComponent(3 - end) : connection.GetPartner(from);
}

std::vector<CDeviceConnector*> ConnectedOfType(const IComponent& component, std::string_view type, bool boards) {
  std::vector<CDeviceConnector*> connectors;
  component.GetConnectedConnectorsOfType(connectors, type, boards);
  return connectors;
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The port-graph node of the component's device.
std::uint32_t NodeOf(const IComponent& component) { return component.GetDevice()->GetPortNode(); }

// Calls `f(link, position)` for every port of the component's device (its
// node given), and with `boards` of its boards' devices, whose row is of the
// type: in the order the connector queries list them, connector by connector
// and each connector's connections in order. `f` may make nodes but must not
// change a connection.
template <class F>
void ForEachPortOfType(const IComponent& component, std::uint32_t node, bool boards, const CPortGraph::SKind& type,
                       F f) {
  CPortGraph& graph = CPortGraph::Instance();
  const auto scan = [&](std::uint32_t n) {
    const SPortNode& entry = graph.Node(n);
    const std::uint32_t begin = entry.begin;
    const std::uint32_t count = entry.count;
    const SPortLink* links = graph.LinksOf(entry);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (graph.IsOfType(links[i].row, type)) f(links[i], begin + i);
    }
  };
  if (!boards || !graph.Node(node).holdsBoards) {
    scan(node);
    return;
  }
  std::vector<const CBasicDevice*> devices;
  component.GetDevices(devices, true);
  for (const CBasicDevice* device : devices) scan(device->GetPortNode());
}

// A partner and its node; {null, kNoNode} for none.
struct SPartner {
  IComponent* component = nullptr;
  std::uint32_t node = CPortGraph::kNoNode;
};

// For a port whose link names no partner: the component at the connection's
// other end seen from the scanning node's component, its host with `byHost`.
SPartner PartnerOfConnection(std::uint32_t position, std::uint32_t from, bool byHost) {
  const CPortGraph& graph = CPortGraph::Instance();
  const SConnectionPort& port = graph.PortAt(position);
  IComponent* partner = PartnerAt(*port.connection, port.connector, graph.Node(from).component);
  if (byHost) partner = Host(partner);
  if (partner == nullptr) return {};
  return {partner, NodeOf(*partner)};
}

// The partner a port's link names (its own host, so also its host), or, for
// a port that names none, what its connection says: only then is the
// connection read.
SPartner PartnerOf(const SPortLink& link, std::uint32_t position, std::uint32_t from, bool byHost) {
  if (link.partnerNode == CPortGraph::kNoNode) return PartnerOfConnection(position, from, byHost);
  return {CPortGraph::Instance().Node(link.partnerNode).component, link.partnerNode};
}

// GetConnectedComponents with the exclusions and what is listed already as
// sets, so that the breadth-first searches stay linear; `outNodes`, when
// given, takes the node of each partner appended.
void AppendPartners(IComponent* component, std::uint32_t node, bool unique, std::string_view connectorType,
                    std::string_view partnerType, const CComponentSet* exclude, std::vector<IComponent*>& out,
                    CComponentSet& listed, bool byHost, std::vector<std::uint32_t>* outNodes = nullptr) {
  CPortGraph& graph = CPortGraph::Instance();
  const CPortGraph::SKind kind = graph.Kind(partnerType);
  ForEachPortOfType(*component, node, true, graph.Type(connectorType),
                    [&](const SPortLink& link, std::uint32_t position) {
                      const auto [partner, partnerNode] = PartnerOf(link, position, node, byHost);
                      if (partner == nullptr) return;
                      if (!graph.IsA(partnerNode, kind)) return;
                      if (exclude != nullptr && exclude->count(partner) != 0) return;
                      if (unique && !listed.insert(partner).second) return;
                      out.push_back(partner);
                      if (outNodes != nullptr) outNodes->push_back(partnerNode);
                    });
}

// Appends, once each, the component's own connectors of the type that have a
// connection to a partner the test accepts.
template <class Accepts>
void AppendLinkedConnectors(const IComponent* component, std::string_view connectorType,
                            std::vector<CDeviceConnector*>& out, Accepts accepts) {
  if (component == nullptr) return;
  CPortGraph& graph = CPortGraph::Instance();
  const std::uint32_t node = NodeOf(*component);
  ForEachPortOfType(*component, node, false, graph.Type(connectorType),
                    [&](const SPortLink& link, std::uint32_t position) {
                      const IComponent* partner = PartnerOf(link, position, node, false).component;
                      if (partner == nullptr || !accepts(partner)) return;
                      // A connector's ports are side by side: it is listed at
                      // the first that is linked.
                      CDeviceConnector* connector = graph.PortAt(position).connector;
                      if (!Contains<CDeviceConnector>(out, connector)) out.push_back(connector);
                    });
}

// One component on a depth-first walk's stack, by its node, and where its
// scan stands: its devices' nodes (its own, then its boards') are
// [begin, end) of the walk's one node buffer, the scan at port `port` of
// node `device`. Only the top frame loads or pops, so the frames' ranges nest
// and a popped frame's range is the buffer's tail (one buffer per walk, not a
// vector per frame).
struct SWalkFrame {
  explicit SWalkFrame(std::uint32_t n) : node(n) {}
  std::uint32_t node;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::uint32_t device = 0;
  std::uint32_t port = 0;
  bool loaded = false;
};

// The buffers of one depth-first walk.
struct SWalkBuffers {
  std::vector<std::uint32_t> nodes;
  std::vector<const CBasicDevice*> devices;
};

// The next port of the frame's scan at a connector of the type: its link,
// and its position in the store for reading the port itself. False when the
// scan is at its end. The nodes' ports are read by index on every step, so a
// connection taken out of a connector is never reached, and a store that
// moved when a step added one is read where it is now. Only a component that
// holds boards is read, for its boards' devices.
bool NextPort(SWalkFrame& frame, SWalkBuffers& buffers, const CPortGraph::SKind& connectorType, SPortLink& link,
              std::uint32_t& position) {
  CPortGraph& graph = CPortGraph::Instance();
  if (!frame.loaded) {
    frame.begin = static_cast<std::uint32_t>(buffers.nodes.size());
    const SPortNode& node = graph.Node(frame.node);
    if (!node.holdsBoards) {
      buffers.nodes.push_back(frame.node);
    } else {
      const IComponent* component = node.component;
      buffers.devices.clear();
      component->GetDevices(buffers.devices, true);
      for (const CBasicDevice* device : buffers.devices) buffers.nodes.push_back(device->GetPortNode());
    }
    frame.end = static_cast<std::uint32_t>(buffers.nodes.size());
    frame.device = frame.begin;
    frame.loaded = true;
  }
  while (frame.device < frame.end) {
    const SPortNode& node = graph.Node(buffers.nodes[frame.device]);
    const SPortLink* links = graph.LinksOf(node);
    const std::uint32_t begin = node.begin;
    const std::uint32_t count = node.count;
    while (frame.port < count) {
      const std::uint32_t at = frame.port++;
      if (!graph.IsOfType(links[at].row, connectorType)) continue;
      link = links[at];
      position = begin + at;
      return true;
    }
    ++frame.device;
    frame.port = 0;
  }
  return false;
}

// Walks depth first from the frames on the stack: `step` sees the link of
// each port scanned, the port's position in the store (valid until the step
// changes a connection) and the node of the component that scans it, and
// answers the node to move into, or kNoNode to scan on.
template <class Step>
void WalkDepthFirst(std::vector<SWalkFrame>& stack, std::string_view connectorType, Step step) {
  SWalkBuffers buffers;
  const CPortGraph::SKind type = CPortGraph::Instance().Type(connectorType);
  SPortLink link;
  std::uint32_t position = 0;
  while (!stack.empty()) {
    if (!NextPort(stack.back(), buffers, type, link, position)) {
      buffers.nodes.resize(stack.back().begin);
      stack.pop_back();
      continue;
    }
    const std::uint32_t next = step(link, position, stack.back().node);
    if (next != CPortGraph::kNoNode) stack.emplace_back(next);
  }
}

// The depth-first walk over visited components shared by WalkConnections,
// WalkBoardConnections and FindCablesInChain. `enter` sees every start and
// every component the walk moves into, with its node; `examine` sees every
// port scanned (by its position in the store) with its host partner (maybe
// null) and that one's node, whether that partner was visited (entered)
// before and whether the walk moves through it. The marks are the walk's
// stamp in the nodes.
template <class Enter, class Examine>
void WalkVisited(const std::vector<IComponent*>& start, std::string_view connectorType, std::string_view passKind,
                 std::uint32_t stamp, Enter enter, Examine examine) {
  CPortGraph& graph = CPortGraph::Instance();
  const CPortGraph::SKind pass = graph.Kind(passKind);
  std::vector<SWalkFrame> stack;
  for (IComponent* s : start) {
    if (s == nullptr) continue;
    const std::uint32_t node = NodeOf(*s);
    if (!graph.Visit(node, stamp)) continue;
    enter(s, node);
    stack.emplace_back(node);
  }
  WalkDepthFirst(stack, connectorType,
                 [&](const SPortLink& link, std::uint32_t position, std::uint32_t from) -> std::uint32_t {
                   const auto [partner, node] = PartnerOf(link, position, from, true);
                   // A partner visited before cannot be moved into again: its kind
                   // need not be asked.
                   const bool seen = partner != nullptr && graph.IsVisited(node, stamp);
                   const bool moves = partner != nullptr && !seen && graph.IsA(node, pass) && graph.Visit(node, stamp);
                   examine(position, partner, node, seen, moves);
                   if (!moves) return CPortGraph::kNoNode;
                   enter(partner, node);
                   return node;
                 });
}

}  // namespace

// --- Look-ups -------------------------------------------------------------------

CVisualObject* CConfigurationHelper::GetHostComponent(CVisualObject* object) {
  return object != nullptr ? object->GetHostComponent() : nullptr;
}

IComponent* CConfigurationHelper::GetHostComponent(IComponent* component) {
  if (component == nullptr) return nullptr;
  // AsComponent, not a dynamic_cast: the walks ask this of every partner.
  CVisualObject* host = component->GetHostComponent();
  return host != nullptr ? host->AsComponent() : nullptr;
}

CVisualObject* CConfigurationHelper::FindHolder(const IComponent* component) const {
  if (component == nullptr) return nullptr;
  if (CVisualObject* holder = configuration_.GetSuiteArea().FindHolder(component)) return holder;
  return configuration_.GetFloorArea().FindHolder(component);
}

CVisualObject* CConfigurationHelper::FindItemHolder(const CSimpleData* item) const {
  if (item == nullptr) return nullptr;
  if (CVisualObject* holder = configuration_.GetSuiteArea().FindDataItemHolder(item)) return holder;
  return configuration_.GetFloorArea().FindDataItemHolder(item);
}

bool CConfigurationHelper::IsImportedItem(const IComponent* component) {
  return component != nullptr && ::IsImportedItem(*component);
}

void CConfigurationHelper::GetConnectionsUsingCable(const IPlugElement* cable, std::vector<CConnection*>& out) const {
  configuration_.GetConnectionList().GetConnectionsUsingCable(cable, out);
}

void CConfigurationHelper::SplitCableConnectors(std::vector<CDeviceConnector*>& single,
                                                std::vector<CDeviceConnector*>& other, const IPlugElement& cable) {
  SCableSides sides = ::SplitCableConnectors(cable);
  single.insert(single.end(), sides.single.begin(), sides.single.end());
  other.insert(other.end(), sides.multi.begin(), sides.multi.end());
}

void CConfigurationHelper::GetFreeCableEnds(const IComponent* /*component*/, const CDeviceConnector& connector,
                                            std::vector<CDeviceConnector*>& out) {
  for (const CConnection* connection : connector.GetConnections()) connection->CollectFreeCableConnectors(out);
}

void CConfigurationHelper::FilterByKind(const std::vector<IComponent*>& components, std::string_view kind,
                                        std::vector<IComponent*>& out, bool exclude) {
  for (IComponent* c : components) {
    if (c != nullptr && c->IsA(kind, false) != exclude) out.push_back(c);
  }
}

void CConfigurationHelper::FilterConnectorsByType(const std::vector<CDeviceConnector*>& connectors,
                                                  std::string_view type, std::vector<CDeviceConnector*>& out,
                                                  bool exclude) {
  for (CDeviceConnector* k : connectors) {
    if (k != nullptr && k->IsOfType(type) != exclude) out.push_back(k);
  }
}

// --- Connection searches -----------------------------------------------------------

void CConfigurationHelper::GetConnectedComponents(IComponent* component, bool unique, std::string_view connectorType,
                                                  std::string_view partnerType,
                                                  const std::vector<IComponent*>* exclude,
                                                  std::vector<IComponent*>& out, bool byHost) {
  CComponentSet excluded;
  if (exclude != nullptr) excluded.insert(exclude->begin(), exclude->end());
  CComponentSet listed;
  if (unique) listed.insert(out.begin(), out.end());
  if (component == nullptr) return;
  AppendPartners(component, NodeOf(*component), unique, connectorType, partnerType,
                 exclude != nullptr ? &excluded : nullptr, out, listed, byHost);
}

void CConfigurationHelper::WalkConnections(const std::vector<IComponent*>& start, std::string_view connectorType,
                                           std::string_view passKind, std::string_view targetKind,
                                           std::vector<IComponent*>& out) {
  CPortGraph& graph = CPortGraph::Instance();
  const std::uint32_t stamp = graph.NewStamp();
  const CPortGraph::SKind target = graph.Kind(targetKind);
  for (const IComponent* c : out) {
    if (c != nullptr) graph.List(NodeOf(*c), stamp);
  }
  const auto collect = [&](IComponent* c, std::uint32_t node) {
    if (graph.IsA(node, target) && graph.List(node, stamp)) out.push_back(c);
  };
  WalkVisited(start, connectorType, passKind, stamp, collect,
              [&](std::uint32_t, IComponent* partner, std::uint32_t node, bool seen, bool) {
                // A visited partner was collected when the walk entered it.
                if (partner != nullptr && !seen) collect(partner, node);
              });
}

void CConfigurationHelper::WalkConnectionsFrom(IComponent* start, std::string_view connectorType,
                                               std::string_view passKind, std::string_view targetKind,
                                               std::vector<IComponent*>& out) {
  WalkConnections({start}, connectorType, passKind, targetKind, out);
}

void CConfigurationHelper::WalkBoardConnections(const std::vector<IComponent*>& start, std::string_view connectorType,
                                                std::string_view passKind, std::string_view freeConnectorType,
                                                std::vector<CDeviceConnector*>& out) {
  WalkVisited(
      start, connectorType, passKind, CPortGraph::Instance().NewStamp(),
      [&](IComponent* c, std::uint32_t) { c->GetFreeConnectorsOfType(out, freeConnectorType, true); },
      [](std::uint32_t, IComponent*, std::uint32_t, bool, bool) {});
}

void CConfigurationHelper::FindCablesInChain(const std::vector<IComponent*>& start, std::string_view connectorType,
                                             std::string_view passKind, std::string_view partNumber,
                                             std::vector<IPlugElement*>& out) {
  if (partNumber.substr(0, kPartNumberPrefix.size()) == kPartNumberPrefix)
    partNumber.remove_prefix(kPartNumberPrefix.size());
  // A connection between two components of the walk is met from both of
  // them; counted once, a chain's count does not depend on how it was walked.
  std::unordered_set<const CConnection*> examined;
  WalkVisited(
      start, connectorType, passKind, CPortGraph::Instance().NewStamp(), [](IComponent*, std::uint32_t) {},
      [&](std::uint32_t position, IComponent*, std::uint32_t, bool, bool) {
        const CConnection& connection = *CPortGraph::Instance().PortAt(position).connection;
        if (!examined.insert(&connection).second) return;
        for (const auto& segment : connection.GetCableSegments()) {
          const IPlugElement* cable = segment->GetPlugElement();
          if (cable != nullptr && cable->GetCablePartNumber() == partNumber) out.push_back(connection.GetCable());
        }
      });
}

void CConfigurationHelper::WalkFromComponent(IComponent* start, std::string_view connectorType,
                                             std::string_view passKind, std::string_view targetKind,
                                             std::vector<IComponent*>& out, bool byHost) {
  if (start == nullptr) return;
  const CPortGraph& graph = CPortGraph::Instance();
  std::unordered_set<const CDeviceConnector*> used;
  std::vector<SWalkFrame> stack;
  stack.emplace_back(NodeOf(*start));
  WalkDepthFirst(stack, connectorType,
                 [&](const SPortLink& link, std::uint32_t position, std::uint32_t fromNode) -> std::uint32_t {
    const CDeviceConnector* connector = graph.PortAt(position).connector;
    const auto [partner, partnerNode] = PartnerOf(link, position, fromNode, byHost);
    if (partner == nullptr || used.count(connector) != 0) return CPortGraph::kNoNode;
    const bool target = partner->IsA(targetKind, false);
    if (!partner->IsA(passKind, false)) {
      if (target) out.push_back(partner);
      return CPortGraph::kNoNode;
    }
    used.insert(connector);
    if (target) out.push_back(partner);
    return partnerNode;
  });
}

int CConfigurationHelper::WalkConnections2(const std::vector<IComponent*>& start, std::string_view connectorType,
                                           std::string_view /*passKind*/, std::string_view targetKind,
                                           std::vector<IComponent*>& out) {
  CComponentSet visited;
  // The first host partner of the target kind not yet visited; null when
  // none is left.
  const auto nextOf = [&](IComponent* current) -> IComponent* {
    for (CDeviceConnector* connector : ConnectedOfType(*current, connectorType, false)) {
      for (const CConnection* connection : connector->GetConnections()) {
        IComponent* w = Host(PartnerAt(*connection, connector, current));
        if (w != nullptr && w->IsA(targetKind, false) && visited.count(w) == 0) return w;
      }
    }
    return nullptr;
  };
  int chains = 0;
  for (IComponent* s : start) {
    if (s == nullptr) continue;
    visited.insert(s);
    for (CDeviceConnector* connector : ConnectedOfType(*s, connectorType, false)) {
      for (const CConnection* connection : connector->GetConnections()) {
        IComponent* w = Host(PartnerAt(*connection, connector, s));
        if (w == nullptr || !w->IsA(targetKind, false) || !visited.insert(w).second) continue;
        out.push_back(w);
        ++chains;
        for (IComponent* next = nextOf(w); next != nullptr; next = nextOf(next)) {
          visited.insert(next);
          out.push_back(next);
        }
      }
    }
  }
  return chains;
}

int CConfigurationHelper::WalkConnectionPairs(std::vector<IComponent*>& list, std::string_view connectorType,
                                              std::string_view kind) {
  const std::vector<IComponent*> work = std::move(list);
  list.clear();
  int most = 0;
  for (IComponent* c : work) {
    if (c == nullptr) continue;
    list.clear();
    int count = 0;
    for (CDeviceConnector* connector : ConnectedOfType(*c, connectorType, true)) {
      for (const CConnection* connection : connector->GetConnections()) {
        IComponent* p = Host(PartnerAt(*connection, connector, c));
        if (p == nullptr || !p->IsA(kind, false)) continue;
        if (list.empty()) {
          list.push_back(p);
          ++count;
        } else if (list.front() == p) {
          ++count;
        }
      }
    }
    most = std::max(most, count);
  }
  return most;
}

int CConfigurationHelper::CountConnectionGroups(std::vector<IComponent*>& pair, std::string_view connectorType1,
                                                std::string_view connectorType2, std::string_view partnerType) {
  if (pair.size() < 2) return 0;
  IComponent* a = pair[0];
  IComponent* b = pair[1];
  pair.erase(pair.begin(), pair.begin() + 2);
  std::vector<IComponent*> seen;
  const int first = CountGroups(1, b, connectorType1, partnerType, seen);
  return first + CountGroups(2, a, connectorType2, partnerType, seen);
}

int CConfigurationHelper::CountGroups(int /*side*/, IComponent* start, std::string_view connectorType,
                                      std::string_view partnerType, std::vector<IComponent*>& seen) {
  // The side only says at which end of the chain new levels are drawn; the
  // number of levels is the same either way.
  CComponentSet seenSet(seen.begin(), seen.end());
  if (start == nullptr || !seenSet.insert(start).second) return 0;
  seen.push_back(start);
  std::unordered_map<const IComponent*, int> level{{start, 0}};
  std::deque<IComponent*> queue{start};
  int deepest = 0;
  CComponentSet unused;
  while (!queue.empty()) {
    IComponent* current = queue.front();
    queue.pop_front();
    std::vector<IComponent*> next;
    AppendPartners(current, NodeOf(*current), false, connectorType, partnerType, &seenSet, next, unused, true);
    const int depth = level[current] + 1;
    for (IComponent* n : next) {
      // A partner met over two connections is one member of the level.
      if (!seenSet.insert(n).second) continue;
      seen.push_back(n);
      level[n] = depth;
      deepest = std::max(deepest, depth);
      queue.push_back(n);
    }
  }
  return deepest + 1;
}

void CConfigurationHelper::CollectConnectedBreadthFirst(IComponent* start, std::string_view connectorType,
                                                        std::string_view passKind, std::string_view targetKind,
                                                        std::vector<IComponent*>& out, bool byHost) {
  if (start == nullptr) return;
  CPortGraph& graph = CPortGraph::Instance();
  const CPortGraph::SKind target = graph.Kind(targetKind);
  const CPortGraph::SKind pass = graph.Kind(passKind);
  // Without children searched a node keeps its component's answer.
  const auto isA = [&](const IComponent& c, std::uint32_t node, const CPortGraph::SKind& kind) {
    return byHost ? c.IsA(kind.name, true) : graph.IsA(node, kind);
  };
  CComponentSet processed;
  CComponentSet queued{start};
  std::deque<std::pair<IComponent*, std::uint32_t>> queue{{start, NodeOf(*start)}};
  CComponentSet unused;
  std::vector<IComponent*> next;
  std::vector<std::uint32_t> nextNodes;
  while (!queue.empty()) {
    const auto [current, node] = queue.front();
    queue.pop_front();
    next.clear();
    nextNodes.clear();
    AppendPartners(current, node, false, connectorType, targetKind, &processed, next, unused, byHost, &nextNodes);
    for (std::size_t i = 0; i < next.size(); ++i) {
      IComponent* n = next[i];
      if (isA(*n, nextNodes[i], target)) out.push_back(n);
      if (isA(*n, nextNodes[i], pass) && queued.insert(n).second) queue.emplace_back(n, nextNodes[i]);
    }
    processed.insert(current);
  }
}

void CConfigurationHelper::GetConnectorsLinkedTo(const IComponent* component, const IComponent* partner,
                                                 std::string_view connectorType, std::vector<CDeviceConnector*>& out) {
  AppendLinkedConnectors(component, connectorType, out, [partner](const IComponent* p) { return p == partner; });
}

void CConfigurationHelper::GetConnectorsLinkedToAny(const IComponent* component, std::string_view connectorType,
                                                    const std::vector<IComponent*>& partners,
                                                    std::vector<CDeviceConnector*>& out) {
  AppendLinkedConnectors(component, connectorType, out, [&partners](const IComponent* p) {
    return std::find(partners.begin(), partners.end(), p) != partners.end();
  });
}

bool CConfigurationHelper::AllToSamePartner(const std::vector<CDeviceConnector*>& connectors) {
  return ::AllToSamePartner(std::vector<const CDeviceConnector*>(connectors.begin(), connectors.end()));
}

float CConfigurationHelper::GetDownstreamCurrent(IComponent* device, int voltageType,
                                                 std::vector<CDeviceConnector*>& used) {
  if (device == nullptr) return 0.0f;
  std::vector<CDeviceConnector*> inputs;
  device->GetConnectorsOfType(inputs, kPowerIn, false);
  float chained = 0.0f;
  for (CDeviceConnector* input : inputs) {
    if (!input->IsConnected()) {
      used.push_back(input);
      break;
    }
    const auto fromPowerDevice = [&](const CConnection* connection) {
      const IComponent* partner = PartnerAt(*connection, input, device);
      return partner != nullptr && partner->IsA(kPowerDevice, false);
    };
    const std::vector<CConnection*>& connections = input->GetConnections();
    if (std::any_of(connections.begin(), connections.end(), fromPowerDevice)) continue;
    if (!Contains<CDeviceConnector>(used, input)) used.push_back(input);
    chained = GetChainedCurrent(device, input, voltageType, used);
    break;
  }
  return device->GetCurrentLoadOn(used, voltageType) + chained;
}

float CConfigurationHelper::GetChainedCurrent(IComponent* device, CDeviceConnector* connector, int voltageType,
                                              std::vector<CDeviceConnector*>& used) {
  if (device == nullptr || connector == nullptr) return 0.0f;
  float sum = 0.0f;
  for (const CConnection* connection : connector->GetConnections()) {
    const int end = connection->GetEndOf(connector);
    if (end == 0) continue;
    CDeviceConnector* other = connection->GetConnector(3 - end);
    IComponent* partner = connection->GetComponent(3 - end);
    if (other == nullptr || partner == nullptr) continue;
    if (partner == device) {
      if (!Contains<CDeviceConnector>(used, other)) used.push_back(other);
    } else {
      sum += partner->GetCurrentLoadOn({other}, voltageType);
    }
  }
  return sum;
}
