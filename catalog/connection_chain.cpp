/*
 * Compares cable routes and reads or sets their two ends by number, 1 or 2; IsSameChain passes
 * only the items to IsSameItems, so end components, pairs and free connectors do not count.
 */
#include "catalog/connection_chain.h"

const CTConnector* CTPartialMatch::GetEnd(int side) const {
  if (side == 1) return match_.end1;
  if (side == 2) return match_.end2;
  return nullptr;
}

bool CConnectionChain::IsSameChain(const CConnectionChain* other) const {
  return other != nullptr && IsSameItems(items_, other->items_);
}

bool CConnectionChain::IsSameItems(std::span<const SPartialMatch> a, std::span<const SPartialMatch> b) {
  if (a.size() != b.size()) return false;
  const bool compareEnds = a.size() >= 2;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Rows are compared by address and in order: cables A, B against B, A differ at i = 0.
    if (a[i].cable != b[i].cable) return false;
    if (compareEnds && (a[i].end1 != b[i].end1 || a[i].end2 != b[i].end2)) return false;
  }
  // Two empty routes also get here and count as the same.
  return true;
}

IComponent* CConnectionChain::GetEndComponent(int end) const {
  if (end == 1) return end1Component_;
  if (end == 2) return end2Component_;
  return nullptr;
}

void CConnectionChain::SetEndComponent(int end, IComponent* component) {
  // An end other than 1 or 2 is ignored silently.
  if (end == 1) end1Component_ = component;
  if (end == 2) end2Component_ = component;
}

CConnectorPair* CConnectionChain::GetEndPair(int end) const {
  if (end == 1) return end1Pair_;
  if (end == 2) return end2Pair_;
  return nullptr;
}

void CConnectionChain::SetEndPair(int end, CConnectorPair* pair) {
  if (end == 1) end1Pair_ = pair;
  if (end == 2) end2Pair_ = pair;
}
