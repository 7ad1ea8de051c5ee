// The connector rows that route growth reads, each read once for many
// growers: a row gets a number, with the number of its "matchcnt" text and,
// when first asked for, those of its type names, so that testing whether a
// row accepts a route's end compares numbers instead of texts. The type names
// are read only where a test needs them, as the row makes and keeps them on
// the first call.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTConnector;

class CRouteRows {
 public:
  CRouteRows() = default;
  CRouteRows(const CRouteRows&) = delete;
  CRouteRows& operator=(const CRouteRows&) = delete;

  /// The row's number, read and numbered on its first call; null is a row
  /// too, one without texts.
  std::uint32_t Number(const CTConnector* row);
  /// The connector row of a number.
  const CTConnector* GetRow(std::uint32_t number) const { return rows_[number].row; }
  /// The number of the row's "matchcnt" text; -1 when it is empty, as such
  /// an end joins nothing.
  std::int64_t GetMatch(std::uint32_t number) const { return rows_[number].match; }
  /// The numbers of the row's type names (CTConnector::GetTypeNames), each
  /// once, in their order; read on the first call.
  std::span<const std::uint32_t> GetTypeTexts(std::uint32_t number);
  /// True when the row's type names hold the text of number `match` (as
  /// CTConnector::IsOfType); false for -1, without reading them.
  bool Accepts(std::uint32_t number, std::int64_t match) {
    if (match < 0) return false;
    SRow& row = rows_[number];
    if (!row.typesRead) ReadTypes(row);
    // The texts read first, the common ones, are tested by a bit.
    if (match < kMaskBits) return (row.typeMask >> match) & 1u;
    const std::span<const std::uint32_t> types = GetTypeTexts(number);
    return std::find(types.begin(), types.end(), static_cast<std::uint32_t>(match)) != types.end();
  }
  /// How many rows are numbered.
  std::size_t GetRowCount() const { return rows_.size(); }
  /// The number of a text, numbered on its first call; rows that read the
  /// same text later get the same number.
  std::uint32_t NumberText(std::string_view text);

 private:
  struct SRow {
    const CTConnector* row = nullptr;
    std::int64_t match = -1;
    bool typesRead = false;
    std::uint32_t types = 0;
    std::uint32_t typeCount = 0;
    // Bit t for each type text t below kMaskBits.
    std::uint64_t typeMask = 0;
  };
  static constexpr std::int64_t kMaskBits = 64;
  void ReadTypes(SRow& row);
  struct STextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::vector<SRow> rows_;
  std::unordered_map<const CTConnector*, std::uint32_t> numbers_;
  std::unordered_map<std::string, std::uint32_t, STextHash, std::equal_to<>> texts_;
  std::vector<std::uint32_t> typeTexts_;
};
