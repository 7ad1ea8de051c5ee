/*
 * Stores texts by name in a map; an absent name and a stored empty text look alike to Get, not to
 * Contains.
 */
#include "xml_persist_elements.h"

void CPreservedElements::Set(const std::string& name, std::string text) {
  texts_[name] = std::move(text);
}

std::string CPreservedElements::Get(const std::string& name) const {
  const auto it = texts_.find(name);
  return it == texts_.end() ? std::string() : it->second;
}

bool CPreservedElements::Contains(const std::string& name) const {
  return texts_.find(name) != texts_.end();
}
