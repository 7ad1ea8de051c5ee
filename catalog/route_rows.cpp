/*
 * Numbers rows and texts in two separate sequences, both counting from 0; match texts and type
 * names share the text sequence, so equal numbers mean equal texts.
 */
#include "catalog/route_rows.h"

#include "catalog/tconnector.h"

std::uint32_t CRouteRows::NumberText(std::string_view text) {
  if (const auto found = texts_.find(text); found != texts_.end()) return found->second;
  return texts_.emplace(std::string(text), static_cast<std::uint32_t>(texts_.size())).first->second;
}

std::uint32_t CRouteRows::Number(const CTConnector* row) {
  const auto [it, added] = numbers_.try_emplace(row, static_cast<std::uint32_t>(rows_.size()));
  if (!added) return it->second;
  SRow read;
  read.row = row;
  if (row != nullptr) {
    const std::string match = row->GetMatchCount();
    if (!match.empty()) read.match = NumberText(match);
  }
  rows_.push_back(read);
  return it->second;
}

void CRouteRows::ReadTypes(SRow& read) {
  read.typesRead = true;
  read.types = static_cast<std::uint32_t>(typeTexts_.size());
  if (read.row != nullptr) {
    for (const std::string& name : read.row->GetTypeNames()) {
      const std::uint32_t text = NumberText(name);
      // Searches this row's own part only, so a name another row listed is still added.
      if (std::find(typeTexts_.begin() + read.types, typeTexts_.end(), text) != typeTexts_.end()) continue;
      typeTexts_.push_back(text);
      // Text 3 sets mask value 8; text 64 and later are found only through the list.
      if (text < kMaskBits) read.typeMask |= std::uint64_t{1} << text;
    }
  }
  read.typeCount = static_cast<std::uint32_t>(typeTexts_.size()) - read.types;
}

// The span points into the list shared by all rows, which another row's first read may reallocate.
std::span<const std::uint32_t> CRouteRows::GetTypeTexts(std::uint32_t number) {
  SRow& read = rows_[number];
  if (!read.typesRead) ReadTypes(read);
  return {typeTexts_.data() + read.types, read.typeCount};
}
