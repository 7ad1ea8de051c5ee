// A field name of one table resolved once: the value slot its rows keep it in
// and its declared type. Row classes that read the same fields of every row
// of a table (the device data, the menu's icons) resolve them per table and
// then read each row without looking the name up.
#pragma once

#include <cstdint>
#include <string_view>

class CTDdl;

namespace catalog {

/// The hash rows keep their structured values' names under (FNV-1a: the
/// names are a few letters long).
inline uint32_t FieldNameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace catalog

struct CFieldRef {
  std::string_view name;           // as the reader asks for it
  const CTDdl* definition = nullptr;  // null: read by name
  int slot = -1;                   // -1: no row of the table stored a value under it
  int typeCode = 0;                // catalog::FieldType of the name
  // Made with the name, as every read of a resolved field looks for a
  // structured value of it first; read only with a definition, as a ref
  // read by name may have its name set afterwards.
  uint32_t nameHash = catalog::FieldNameHash(name);
};
