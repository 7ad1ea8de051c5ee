#include "rules/rule_vocabulary.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace rules {
namespace {

// The tables are typed by hand from the language definition; these checks catch
// a slipped row (a code out of order, a word twice, a lost class bit) when the
// library is compiled rather than when a rule file misbehaves.

template <class Table>
consteval bool AscendingInClass(const Table& table, TokenCode classBit, TokenCode lastCode) {
  TokenCode previous = classBit;
  for (const auto& entry : table) {
    if ((entry.code & 0xF0000000u) != classBit) return false;
    if (entry.code <= previous || entry.code > lastCode) return false;
    if (entry.text.empty()) return false;
    previous = entry.code;
  }
  return true;
}

consteval bool WordsAreDistinct() {
  for (std::size_t i = 0; i < kKeywordCount; ++i) {
    for (std::size_t j = i + 1; j < kKeywordCount; ++j)
      if (kKeywords[i].text == kKeywords[j].text) return false;
    for (const auto& builtin : kBuiltins)
      if (kKeywords[i].text == builtin.text) return false;
  }
  for (std::size_t i = 0; i < kBuiltinCount; ++i)
    for (std::size_t j = i + 1; j < kBuiltinCount; ++j)
      if (kBuiltins[i].text == kBuiltins[j].text) return false;
  return true;
}

consteval std::size_t CountRole(BuiltinRole role) {
  std::size_t n = 0;
  for (const auto& builtin : kBuiltins)
    if (builtin.role == role) ++n;
  return n;
}

// An operator is one or two characters, and its code is unique: the lexer's
// maps would otherwise silently keep only one of two rows.
consteval bool OperatorsAreSound() {
  for (std::size_t i = 0; i < kOperatorCount; ++i) {
    const auto size = kOperators[i].text.size();
    if (size < 1 || size > 2 || kOperators[i].code == 0) return false;
    for (std::size_t j = i + 1; j < kOperatorCount; ++j)
      if (kOperators[i].code == kOperators[j].code || kOperators[i].text == kOperators[j].text)
        return false;
  }
  return true;
}

static_assert(AscendingInClass(kKeywords, kKeywordClass, 0x40000078),
              "keyword codes must ascend within 0x40000001..0x40000078");
static_assert(AscendingInClass(kBuiltins, kBuiltinClass, 0x20000051),
              "built-in codes must ascend within 0x20000001..0x20000051");
static_assert(kKeywords.front().code == kKwIf && kKeywords.back().code == kKwAdapterconn);
static_assert(kBuiltins.front().code == kBiFind && kBuiltins.back().code == kBiCountUsUsed);
static_assert(WordsAreDistinct(), "a word may appear once among keywords and built-ins");
static_assert(CountRole(BuiltinRole::kCondition) == 39 && CountRole(BuiltinRole::kAction) == 32 &&
                  CountRole(BuiltinRole::kNone) == 2,
              "the interpreter dispatches 39 conditions and 32 actions");
static_assert(OperatorsAreSound());

// One map for both tables, built once: keywords are entered first so that they
// would win, although the check above already keeps the two apart.
const std::unordered_map<std::string_view, TokenCode>& WordMap() {
  static const std::unordered_map<std::string_view, TokenCode> map = [] {
    std::unordered_map<std::string_view, TokenCode> m;
    m.reserve(kKeywordCount + kBuiltinCount);
    for (const auto& entry : kKeywords) m.emplace(entry.text, entry.code);
    for (const auto& entry : kBuiltins) m.emplace(entry.text, entry.code);
    return m;
  }();
  return map;
}

}  // namespace

TokenCode LookupWord(std::string_view text) {
  const auto& map = WordMap();
  const auto it = map.find(text);
  return it == map.end() ? kIdentifier : it->second;
}

BuiltinRole RoleOfBuiltin(TokenCode code) {
  const auto it = std::lower_bound(kBuiltins.begin(), kBuiltins.end(), code,
                                   [](const BuiltinEntry& e, TokenCode c) { return e.code < c; });
  return it != kBuiltins.end() && it->code == code ? it->role : BuiltinRole::kNone;
}

}  // namespace rules
