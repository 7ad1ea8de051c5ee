/*
 * Turns a table's type text into independent flags; "nls_sub" and "sub_intr" each set two of them.
 */
#include "catalog/table_desc.h"

#include "platform/paths.h"

void CTTableDesc::SetType(std::string_view type) {
  const auto is = [type](std::string_view t) { return platform::EqualsIgnoreCase(type, t); };
  intersect_ = is("sub_intr");
  family_ = is("family");
  nationalLanguage_ = is("nls") || is("nls_sub");
  sub_ = is("nls_sub") || is("sub") || is("sub_intr");
}
