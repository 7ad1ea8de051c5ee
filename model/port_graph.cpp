#include "model/port_graph.h"

#include <algorithm>
#include <bit>

#include "model/icomponent.h"

namespace {

// A device's first slab: most devices of a rack have one to four connections.
constexpr std::uint32_t kFirstSlab = 4;
// One bit of a node's answers per kind.
constexpr std::size_t kMaxKinds = 32;

std::size_t SizeClass(std::uint32_t capacity) { return static_cast<std::size_t>(std::countr_zero(capacity)); }

}  // namespace

CPortGraph& CPortGraph::Instance() {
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
  return id;
}

void CPortGraph::Release(std::uint32_t node) {
  SPortNode& n = nodes_[node];
  if (n.capacity != 0) GiveSlab(n.begin, n.capacity);
  n = SPortNode{};
  freeNodes_.push_back(node);
}

void CPortGraph::Insert(std::uint32_t node, std::uint32_t at, const SConnectionPort& port) {
  if (nodes_[node].count == nodes_[node].capacity) {
    const std::uint32_t oldCapacity = nodes_[node].capacity;
    const std::uint32_t capacity = oldCapacity == 0 ? kFirstSlab : 2 * oldCapacity;
    const std::uint32_t begin = TakeSlab(capacity);
    SPortNode& n = nodes_[node];
    std::copy_n(ports_.begin() + n.begin, n.count, ports_.begin() + begin);
    if (oldCapacity != 0) GiveSlab(n.begin, oldCapacity);
    n.begin = begin;
    n.capacity = capacity;
  }
  SPortNode& n = nodes_[node];
  const auto first = ports_.begin() + n.begin;
  std::copy_backward(first + at, first + n.count, first + n.count + 1);
  first[at] = port;
  ++n.count;
}

void CPortGraph::Erase(std::uint32_t node, std::uint32_t at) {
  SPortNode& n = nodes_[node];
  const auto first = ports_.begin() + n.begin;
  std::copy(first + at + 1, first + n.count, first + at);
  --n.count;
  first[n.count] = SConnectionPort{};
}

std::uint32_t CPortGraph::TakeSlab(std::uint32_t capacity) {
  const std::size_t size = SizeClass(capacity);
  if (size < freeSlabs_.size() && !freeSlabs_[size].empty()) {
    const std::uint32_t begin = freeSlabs_[size].back();
    freeSlabs_[size].pop_back();
    return begin;
  }
  const auto begin = static_cast<std::uint32_t>(ports_.size());
  ports_.resize(ports_.size() + capacity);
  return begin;
}

void CPortGraph::GiveSlab(std::uint32_t begin, std::uint32_t capacity) {
  std::fill_n(ports_.begin() + begin, capacity, SConnectionPort{});
  const std::size_t size = SizeClass(capacity);
  if (freeSlabs_.size() <= size) freeSlabs_.resize(size + 1);
  freeSlabs_[size].push_back(begin);
}

std::uint32_t CPortGraph::NewStamp() {
  if (++stamp_ == 0) {
    // After four billion walks the stamps start again: no node may carry
    // the new one from long ago.
    for (SPortNode& n : nodes_) n.visited = n.listed = 0;
    stamp_ = 1;
  }
  return stamp_;
}

CPortGraph::SKind CPortGraph::Kind(std::string_view name) {
  const auto it = std::find(kinds_.begin(), kinds_.end(), name);
  if (it != kinds_.end()) return {std::uint32_t{1} << (it - kinds_.begin()), name};
  if (kinds_.size() == kMaxKinds) return {0, name};
  kinds_.emplace_back(name);
  return {std::uint32_t{1} << (kinds_.size() - 1), name};
}

bool CPortGraph::Ask(const IComponent& component, std::string_view kind) { return component.IsA(kind, false); }
