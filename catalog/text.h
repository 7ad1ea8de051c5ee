// Small text helpers of the catalog: lower-casing for the case-insensitive
// names of catalog files, the white space of value trimming, and logging
// through an optional log.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/log_file.h"

namespace catalog {

/// ASCII lower case; catalog names are ASCII, other bytes pass unchanged.
std::string ToLower(std::string_view text);

/// True when every byte of `text` is ASCII (also for empty text).
bool IsAscii(std::string_view text);

/// The place of `name` in `names`, compared as the path functions compare
/// (platform::EqualsIgnoreCase); names.size() when it is not there.
size_t IndexIgnoringCase(std::span<const std::string_view> names, std::string_view name);

/// The C locale's white space (blank, tab, line feed, vertical tab, form feed,
/// carriage return).
constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// True when `name` equals `upper` (an upper-case ASCII name) ignoring case.
/// Inline and locale-free: the loader asks it for every element of a table.
constexpr bool IsName(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

/// ASCII lower case of one character; other bytes pass unchanged.
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// True when `name` equals `lower` (a lower-cased ASCII name) ignoring case:
/// the look-ups of fields and relations by the names their tables keep.
constexpr bool MatchesLower(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (LowerAscii(name[i]) != lower[i]) return false;
  return true;
}

std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);

/// Logs when a log is given; rows and definitions built without one stay silent.
template <class... Args>
void LogTo(CLogFile* log, int level, std::string_view format, const Args&... args) {
  if (log != nullptr) log->Log(level, format, args...);
}

}  // namespace catalog
