// The type names of a placed component, as a catalog row keeps them for the
// components made from it, with a 64-bit signature of the names that lets a
// type test pass over most objects without comparing a name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SComponentTypeNames {
  std::vector<std::string> names;
  /// TypeNameBit of every name ORed: a name whose bit is not set is not
  /// among the names.
  std::uint64_t bits = 0;
};

/// One of 64 bits, chosen by the name's hash.
inline std::uint64_t TypeNameBit(std::string_view name) {
  return std::uint64_t{1} << (std::hash<std::string_view>{}(name) % 64);
}
