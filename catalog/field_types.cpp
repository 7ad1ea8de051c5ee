#include "catalog/field_types.h"

#include "catalog/text.h"
#include "platform/paths.h"

namespace catalog {
namespace {

struct NamedCode {
  std::string_view name;
  int code;
};

constexpr NamedCode kTypeNames[] = {
    {"varchar", kVarchar}, {"int", kInt},       {"long", kLong},
    {"float", kFloat},     {"double", kDouble}, {"list", kList},
};
static_assert(std::size(kTypeNames) == kList + 1, "one name per type code");

constexpr NamedCode kTrimNames[] = {
    {"right", kTrimRight},
    {"left", kTrimLeft},
    {"full", kTrimFull},
};

int CodeOf(std::string_view text, const NamedCode* begin, const NamedCode* end) {
  for (const NamedCode* n = begin; n != end; ++n) {
    if (platform::EqualsIgnoreCase(text, n->name)) return n->code;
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
