/*
 * Turns type and trim texts into integer codes by searching two short tables, and trims text by
 * such a code. Both searches share one loop that gives the code of the first matching name, or 0.
 */
#include "catalog/field_types.h"

#include "catalog/text.h"

namespace catalog {
namespace {

struct NamedCode {
  std::string_view name;
  int code;
};

// Upper case, as IsName compares.
constexpr NamedCode kTypeNames[] = {
    {"VARCHAR", kVarchar}, {"INT", kInt},       {"LONG", kLong},
    {"FLOAT", kFloat},     {"DOUBLE", kDouble}, {"LIST", kList},
};
// Only the number of entries is checked, so a new type code needs a name above and kList has to
// remain the highest code.
static_assert(std::size(kTypeNames) == kList + 1, "one name per type code");

// kTrimNone has no entry: its value 0 is what CodeOf gives for an unmatched text.
constexpr NamedCode kTrimNames[] = {
    {"RIGHT", kTrimRight},
    {"LEFT", kTrimLeft},
    {"FULL", kTrimFull},
};

int CodeOf(std::string_view text, const NamedCode* begin, const NamedCode* end) {
  for (const NamedCode* n = begin; n != end; ++n) {
    if (IsName(text, n->name)) return n->code;
  }
  return 0;
}

}  // namespace

int FieldTypeCodeOf(std::string_view typeText) {
  return CodeOf(typeText, std::begin(kTypeNames), std::end(kTypeNames));
}

int TrimModeOf(std::string_view trimText) {
  return CodeOf(trimText, std::begin(kTrimNames), std::end(kTrimNames));
}

std::string_view TrimByMode(std::string_view text, int mode) {
  switch (mode) {
    case kTrimRight:
      return TrimRight(text);
    case kTrimLeft:
      return TrimLeft(text);
    case kTrimFull:
      return Trim(text);
    default:
      return text;
  }
}

}  // namespace catalog
