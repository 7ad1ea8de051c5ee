/*
 * Stores the connection graph in flat arrays: a node with ports has a slab, a run of consecutive
 * places in ports_ and links_, where one index describes the same port in both. A link carries the
 * partner's node number and an index into rows_, whose entries count the ports using them.
 * Released nodes, rows and slabs go to free lists for reuse, so an id holds only until its
 * release. Node and position arguments are not checked: callers must pass valid ones.
 */
#include "model/port_graph.h"

#include <algorithm>
#include <bit>

#include "catalog/tconnector.h"
#include "model/icomponent.h"

namespace {

// A device's first slab: most devices of a rack have one to four connections.
constexpr std::uint32_t kFirstSlab = 4;
// One bit of a node's answers per kind, of a row's per connector type.
constexpr std::size_t kMaxKinds = 16;
constexpr std::size_t kMaxTypes = 32;

// The base-two logarithm of a power of two: 4 gives 2 and 8 gives 3. As no slab is smaller than 4,
// class 0 is free to mean "no slab" in a node.
std::size_t SizeClass(std::uint32_t capacity) { return static_cast<std::size_t>(std::countr_zero(capacity)); }

std::uint32_t Capacity(const SPortNode& node) { return node.slab != 0 ? std::uint32_t{1} << node.slab : 0; }

}  // namespace

CPortGraph& CPortGraph::Instance() {
  // Never deleted, so the graph stays usable during static destruction.
  static CPortGraph* graph = new CPortGraph;
  return *graph;
}

std::vector<int> CPortGraph::LiveNodes() const {
  std::vector<int> ids;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].live) ids.push_back(static_cast<int>(i));
  }
  return ids;
}

std::vector<int> CPortGraph::RowsInUse() const {
  std::vector<int> ids;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].ports != 0) ids.push_back(static_cast<int>(i));
  }
  return ids;
}

std::uint32_t CPortGraph::Make(IComponent* component, bool holdsBoards) {
  std::uint32_t id = 0;
  if (!freeNodes_.empty()) {
    id = freeNodes_.back();
    freeNodes_.pop_back();
  } else {
    id = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  // Nothing of an earlier holder of the id stays: no marks, no answers.
  SPortNode& node = nodes_[id];
  node = SPortNode{};
  node.component = component;
  node.holdsBoards = holdsBoards;
  node.live = true;
  // The component is in the cache now, while it is being connected; a
  // walk's first question would otherwise read it cold. Kinds interned later
  // are still asked at their first question.
  if (component != nullptr) {
    // With three kinds interned this is binary 111: all three count as asked, and the loop then
    // sets the bits answered yes. That keeps "no" apart from "not asked yet".
    node.kindsKnown = static_cast<std::uint16_t>((1u << kinds_.size()) - 1);
    for (std::size_t k = 0; k < kinds_.size(); ++k)
      if (Ask(*component, kinds_[k])) node.kinds = static_cast<std::uint16_t>(node.kinds | (1u << k));
  }
  return id;
}

void CPortGraph::Release(std::uint32_t node) {
  SPortNode& n = nodes_[node];
  // The rows go back first, since GiveSlab blanks the links that name them.
  for (std::uint32_t i = 0; i < n.count; ++i) GiveRow(links_[n.begin + i].row);
  if (n.slab != 0) GiveSlab(n.begin, Capacity(n));
  n = SPortNode{};
  freeNodes_.push_back(node);
}

// `at` may equal the count, which appends. Capacity runs 0, 4, 8, 16, so the fifth port moves the
// node to a slab of eight.
void CPortGraph::Insert(std::uint32_t node, std::uint32_t at, const SConnectionPort& port,
                        std::uint32_t partnerNode) {
  const SPortLink link{partnerNode, TakeRow(port.row)};
  if (nodes_[node].count == Capacity(nodes_[node])) {
    const std::uint32_t oldCapacity = Capacity(nodes_[node]);
    const std::uint32_t capacity = oldCapacity == 0 ? kFirstSlab : 2 * oldCapacity;
    // TakeSlab can resize both arrays, so iterators are formed only after it. The old slab is
    // given back after the copying, because GiveSlab blanks it.
    const std::uint32_t begin = TakeSlab(capacity);
    SPortNode& n = nodes_[node];
    std::copy_n(ports_.begin() + n.begin, n.count, ports_.begin() + begin);
    std::copy_n(links_.begin() + n.begin, n.count, links_.begin() + begin);
    if (oldCapacity != 0) GiveSlab(n.begin, oldCapacity);
    n.begin = begin;
    n.slab = static_cast<std::uint8_t>(SizeClass(capacity));
  }
  SPortNode& n = nodes_[node];
  const auto ports = ports_.begin() + n.begin;
  // The ranges overlap, so the copy runs from the back: inserting at 1 among three ports moves 2
  // to 3, then 1 to 2.
  std::copy_backward(ports + at, ports + n.count, ports + n.count + 1);
  ports[at] = port;
  const auto links = links_.begin() + n.begin;
  std::copy_backward(links + at, links + n.count, links + n.count + 1);
  links[at] = link;
  ++n.count;
}

void CPortGraph::Erase(std::uint32_t node, std::uint32_t at) {
  SPortNode& n = nodes_[node];
  const auto ports = ports_.begin() + n.begin;
  const auto links = links_.begin() + n.begin;
  // Must precede the shift, which overwrites this link and with it the row index.
  GiveRow(links[at].row);
  std::copy(ports + at + 1, ports + n.count, ports + at);
  std::copy(links + at + 1, links + n.count, links + at);
  --n.count;
  // The vacated last place is blanked so that no old pointer stays in it; the slab keeps its size.
  ports[n.count] = SConnectionPort{};
  links[n.count] = SPortLink{};
}

void CPortGraph::SetRow(std::uint32_t node, std::uint32_t at, const CTConnector* row) {
  const std::uint32_t position = nodes_[node].begin + at;
  // Taken before the old row is given: if both are the same row with one port, its count goes 1,
  // 2, 1 and the entry survives instead of being freed and made again.
  const std::uint32_t taken = TakeRow(row);
  GiveRow(links_[position].row);
  ports_[position].row = row;
  links_[position].row = taken;
}

std::uint32_t CPortGraph::TakeRow(const CTConnector* row) {
  // Ports of the same row share one entry, found by address; null is a key like any other.
  const auto [it, made] = rowIndex_.try_emplace(row, 0);
  if (made) {
    if (!freeRows_.empty()) {
      it->second = freeRows_.back();
      freeRows_.pop_back();
    } else {
      it->second = static_cast<std::uint32_t>(rows_.size());
      rows_.emplace_back();
    }
    rows_[it->second] = SRowTypes{row, 0, 0, 0};
  }
  ++rows_[it->second].ports;
  return it->second;
}

void CPortGraph::GiveRow(std::uint32_t row) {
  SRowTypes& r = rows_[row];
  if (--r.ports != 0) return;
  // The entry goes with its last port, so a later row at the same address does not inherit its
  // answers. The key is read from r, hence before the reset.
  rowIndex_.erase(r.row);
  r = SRowTypes{};
  freeRows_.push_back(row);
}

std::uint32_t CPortGraph::TakeSlab(std::uint32_t capacity) {
  const std::size_t size = SizeClass(capacity);
  // Only a slab of exactly this class is reused; larger ones are not split. Otherwise both arrays
  // grow by the same amount, which keeps their indexes in step.
  if (size < freeSlabs_.size() && !freeSlabs_[size].empty()) {
    const std::uint32_t begin = freeSlabs_[size].back();
    freeSlabs_[size].pop_back();
    return begin;
  }
  const auto begin = static_cast<std::uint32_t>(ports_.size());
  ports_.resize(ports_.size() + capacity);
  links_.resize(links_.size() + capacity);
  return begin;
}

void CPortGraph::GiveSlab(std::uint32_t begin, std::uint32_t capacity) {
  // Free slabs are kept blank, so TakeSlab can hand them out without clearing them.
  std::fill_n(ports_.begin() + begin, capacity, SConnectionPort{});
  std::fill_n(links_.begin() + begin, capacity, SPortLink{});
  const std::size_t size = SizeClass(capacity);
  if (freeSlabs_.size() <= size) freeSlabs_.resize(size + 1);
  freeSlabs_[size].push_back(begin);
}

// Zero is never returned: after a wrap the nodes' marks become 0 and counting restarts at 1, so no
// mark equals the new stamp.
std::uint32_t CPortGraph::NewStamp() {
  if (++stamp_ == 0) {
    // After four billion walks the stamps start again: no node may carry
    // the new one from long ago.
    for (SPortNode& n : nodes_) n.visited = n.listed = 0;
    stamp_ = 1;
  }
  return stamp_;
}

CPortGraph::SKind CPortGraph::Kind(std::string_view name) { return Intern(kinds_, kMaxKinds, name); }

CPortGraph::SKind CPortGraph::Type(std::string_view name) { return Intern(types_, kMaxTypes, name); }

// A name's bit is its position in the table: the third name gets 4. A new name that finds the
// table full gets 0, so it has no bit to remember answers under. The result views the caller's
// text, not the stored copy, and is valid only as long as that text.
CPortGraph::SKind CPortGraph::Intern(std::vector<std::string>& table, std::size_t most, std::string_view name) {
  const auto it = std::find(table.begin(), table.end(), name);
  if (it != table.end()) return {std::uint32_t{1} << (it - table.begin()), name};
  if (table.size() == most) return {0, name};
  table.emplace_back(name);
  return {std::uint32_t{1} << (table.size() - 1), name};
}

bool CPortGraph::Ask(const IComponent& component, std::string_view kind) { return component.IsA(kind, false); }

bool CPortGraph::AskRow(const CTConnector& row, std::string_view type) { return row.IsOfType(type); }
