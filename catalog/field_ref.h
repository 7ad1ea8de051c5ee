// A field name of one table resolved once: the value slot its rows keep it in
// and its declared type. Row classes that read the same fields of every row
// of a table (the device data, the menu's icons) resolve them per table and
// then read each row without looking the name up.
#pragma once

#include <string_view>

class CTDdl;

struct CFieldRef {
  std::string_view name;           // as the reader asks for it
  const CTDdl* definition = nullptr;  // null: read by name
  int slot = -1;                   // -1: no row of the table stored a value under it
  int typeCode = 0;                // catalog::FieldType of the name
};
