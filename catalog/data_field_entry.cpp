#include "catalog/data_field_entry.h"

#include "catalog/field_types.h"

std::string_view CDataFieldEntry::GetTrimmedText(int mode) const {
  return catalog::TrimByMode(text_, mode);
}

void CDataFieldEntry::Reset() {
  name_.clear();
  sharedName_ = nullptr;
  value_.reset();
  definition_ = nullptr;
  text_.clear();
}
