#include "catalog/connection_chain.h"

const CTConnector* CTPartialMatch::GetEnd(int side) const {
  if (side == 1) return match_.end1;
  if (side == 2) return match_.end2;
  return nullptr;
}

bool CConnectionChain::IsSameChain(const CConnectionChain* other) const {
  if (other == nullptr || other->items_.size() != items_.size()) return false;
  const bool compareEnds = items_.size() >= 2;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const SPartialMatch& a = items_[i];
    const SPartialMatch& b = other->items_[i];
    if (a.cable != b.cable) return false;
    if (compareEnds && (a.end1 != b.end1 || a.end2 != b.end2)) return false;
  }
  return true;
}

IComponent* CConnectionChain::GetEndComponent(int end) const {
  if (end == 1) return end1Component_;
  if (end == 2) return end2Component_;
  return nullptr;
}

void CConnectionChain::SetEndComponent(int end, IComponent* component) {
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
