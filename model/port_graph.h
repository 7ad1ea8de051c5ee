// The connection ports of every device in one store, and beside them one small
// node per device: what a walk over the connections reads at each step instead
// of the component, the device and the connector objects. A node holds its
// device's ports as a range of the store, the component that owns the device,
// whether that component holds boards, the answers the component gave to the
// kind questions walks asked of it, and the marks of the walk under way. Each
// port has a link of eight bytes beside it, read at every step: the partner's
// node and the port's connector row in a table of the rows in use, which keeps
// the answers each row gave to the connector types walks asked of it. The
// links of 1,000 connected components fit in a few dozen kilobytes, where the
// objects themselves are spread over megabytes.
//
// A device gets its node when it first takes a connection or a walk reaches
// it, and gives it back when it is destroyed; the id may then go to another
// device. Connecting and walking use the graph on one thread at a time, as the
// rest of the connection model; a device that never takes a connection nor is
// walked never touches it, so components may still be made and destroyed on
// any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CConnection;
class CDeviceConnector;
class CTConnector;
class IComponent;

/// One connection at one of a device's connectors, with the connector's
/// catalog row and, where the walks may take it as it stands, the component
/// at the connection's other end: what a walk over the connections reads of
/// each, so that it need not read the connection nor a partner it has
/// visited.
struct SConnectionPort {
  CDeviceConnector* connector = nullptr;
  const CTConnector* row = nullptr;
  CConnection* connection = nullptr;
  /// The component at the connection's other end when the connector is one
  /// of its ends and that component is its own host (no "BOARD_ITEM"); null
  /// otherwise, and the walks ask the connection. A connection's ends never
  /// change once it is at a connector, nor do a component's kinds.
  IComponent* partner = nullptr;
};

/// What a walk step reads of a port, at the same position of the store.
struct SPortLink {
  /// The node of the partner's device; CPortGraph::kNoNode when the port
  /// names no partner.
  std::uint32_t partnerNode = 0xffffffffu;
  /// The port's connector row in the graph's table of rows.
  std::uint32_t row = 0;
};

/// One device's entry in the graph: 32 bytes, two to a cache line.
struct SPortNode {
  /// The component that owns the device; null for a device made on its own.
  IComponent* component = nullptr;
  /// The device's ports are [begin, begin + count) of the store.
  std::uint32_t begin = 0;
  std::uint32_t count = 0;
  /// The stamps of the last walk that visited or listed the node.
  std::uint32_t visited = 0;
  std::uint32_t listed = 0;
  /// A bit per interned kind the component was asked, and its answers.
  std::uint16_t kindsKnown = 0;
  std::uint16_t kinds = 0;
  /// The log2 of the ports' slab's capacity; 0 while the device has none.
  std::uint8_t slab = 0;
  /// The component holds board components (its count is not 0): its walk
  /// frame reads its boards' devices too, through the component.
  bool holdsBoards = false;
  bool live = false;
};
static_assert(sizeof(SPortNode) <= 32, "two nodes to a cache line");

class CPortGraph {
 public:
  static constexpr std::uint32_t kNoNode = 0xffffffffu;

  /// A kind the walks ask about: its bit in the nodes' or the rows' answers,
  /// 0 when the table of kinds is full and the component or row is asked
  /// every time.
  struct SKind {
    std::uint32_t bit = 0;
    std::string_view name;
  };

  /// The process's graph; it lives until the process ends, so devices
  /// destroyed during static destruction still find it.
  static CPortGraph& Instance();

  /// The live node `node`; the reference holds until a node is made.
  const SPortNode& Node(std::uint32_t node) const { return nodes_[node]; }
  /// The node's ports in order; empty for kNoNode. Holds until a port is
  /// added or removed anywhere.
  std::span<const SConnectionPort> Ports(std::uint32_t node) const {
    if (node == kNoNode) return {};
    const SPortNode& n = nodes_[node];
    return {ports_.data() + n.begin, n.count};
  }
  /// The node's links, beside its ports.
  std::span<const SPortLink> Links(std::uint32_t node) const {
    if (node == kNoNode) return {};
    const SPortNode& n = nodes_[node];
    return {links_.data() + n.begin, n.count};
  }
  /// The first link of the node, and the port at a position of the store
  /// (the node's begin plus its index), for reading by index.
  const SPortLink* LinksOf(const SPortNode& node) const { return links_.data() + node.begin; }
  const SConnectionPort& PortAt(std::uint32_t position) const { return ports_[position]; }
  /// The ids of the live nodes, and of the rows some port uses, in
  /// ascending order.
  std::vector<int> LiveNodes() const;
  std::vector<int> RowsInUse() const;

  // --- Upkeep (the devices') ---------------------------------------------------

  /// A new node of the component, without ports, with the component's
  /// answers to the kinds interned so far.
  std::uint32_t Make(IComponent* component, bool holdsBoards);
  /// Frees the node and its slab; the id may be handed out again.
  void Release(std::uint32_t node);
  /// Puts `port` at position `at` of the node's ports (at most count), its
  /// link naming `partnerNode`; the slab moves to the end of the store when
  /// it is full.
  void Insert(std::uint32_t node, std::uint32_t at, const SConnectionPort& port, std::uint32_t partnerNode);
  /// Takes out the node's port at `at` (below count).
  void Erase(std::uint32_t node, std::uint32_t at);
  /// The node's port at `at` (below count) takes the connector row `row`.
  void SetRow(std::uint32_t node, std::uint32_t at, const CTConnector* row);
  void SetHoldsBoards(std::uint32_t node, bool holdsBoards) { nodes_[node].holdsBoards = holdsBoards; }

  // --- Walks ------------------------------------------------------------------

  /// A stamp no node carries: a walk's visited and listed marks. Walks do
  /// not nest.
  std::uint32_t NewStamp();
  bool IsVisited(std::uint32_t node, std::uint32_t stamp) const { return nodes_[node].visited == stamp; }
  /// True when the node was not visited under the stamp before.
  bool Visit(std::uint32_t node, std::uint32_t stamp) { return Mark(nodes_[node].visited, stamp); }
  /// True when the node was not listed under the stamp before.
  bool List(std::uint32_t node, std::uint32_t stamp) { return Mark(nodes_[node].listed, stamp); }
  /// The component kind by its bit (16 kinds have one); interned at the first
  /// call.
  SKind Kind(std::string_view name);
  /// The connector type by its bit (32 types have one); interned at the
  /// first call.
  SKind Type(std::string_view name);
  /// What the row answers to IsOfType(type), asked once per type and row in
  /// use: a row's type names never change.
  bool IsOfType(std::uint32_t row, const SKind& type) {
    SRowTypes& r = rows_[row];
    if ((r.known & type.bit) != 0) return (r.types & type.bit) != 0;
    const bool answer = AskRow(*r.row, type.name);
    r.known |= type.bit;
    if (answer) r.types |= type.bit;
    return answer;
  }
  /// What the node's component answers to IsA(kind, false), asked once per
  /// kind and component: a component's kinds never change over its life
  /// (its type names are set while it is made). False for a node without a
  /// component.
  bool IsA(std::uint32_t node, const SKind& kind) {
    SPortNode& n = nodes_[node];
    if ((n.kindsKnown & kind.bit) != 0) return (n.kinds & kind.bit) != 0;
    if (n.component == nullptr) return false;
    const bool answer = Ask(*n.component, kind.name);
    n.kindsKnown = static_cast<std::uint16_t>(n.kindsKnown | kind.bit);
    if (answer) n.kinds = static_cast<std::uint16_t>(n.kinds | kind.bit);
    return answer;
  }

 private:
  CPortGraph() = default;
  static bool Mark(std::uint32_t& mark, std::uint32_t stamp) {
    if (mark == stamp) return false;
    mark = stamp;
    return true;
  }
  // A connector row in use by `ports` ports, and its answers.
  struct SRowTypes {
    const CTConnector* row = nullptr;
    std::uint32_t ports = 0;
    std::uint32_t known = 0;
    std::uint32_t types = 0;
  };
  // The component's own IsA and the row's own IsOfType, out of line so that
  // the header needs neither.
  static bool Ask(const IComponent& component, std::string_view kind);
  static bool AskRow(const CTConnector& row, std::string_view type);
  // The row's entry, made for its first port; a row no port uses leaves the
  // table, as it may be freed with its catalog and its address reused.
  std::uint32_t TakeRow(const CTConnector* row);
  void GiveRow(std::uint32_t row);
  // Interns `name` in `table` (at most `most` names): its bit, 0 when full.
  static SKind Intern(std::vector<std::string>& table, std::size_t most, std::string_view name);
  // The first entry of a free slab of `capacity` (a power of two), reusing a
  // hole of that size when there is one.
  std::uint32_t TakeSlab(std::uint32_t capacity);
  void GiveSlab(std::uint32_t begin, std::uint32_t capacity);

  std::vector<SPortNode> nodes_;
  std::vector<std::uint32_t> freeNodes_;
  std::vector<SConnectionPort> ports_;
  std::vector<SPortLink> links_;
  // Free slabs by the log2 of their capacity.
  std::vector<std::vector<std::uint32_t>> freeSlabs_;
  std::uint32_t stamp_ = 0;
  // The interned kinds and connector types, one bit each.
  std::vector<std::string> kinds_;
  std::vector<std::string> types_;
  std::vector<SRowTypes> rows_;
  std::vector<std::uint32_t> freeRows_;
  std::unordered_map<const CTConnector*, std::uint32_t> rowIndex_;
};
