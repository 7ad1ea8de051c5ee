/*
 * Builds a structured value in place while its element is open, then gives it away by move, on its
 * own or into a parent; Reset drops one that was not handed on.
 */
#include "catalog/data_field_entry.h"

#include "catalog/field_types.h"

std::string_view CDataFieldEntry::GetTrimmedText(int mode) const {
  return catalog::TrimByMode(text_, mode);
}

CDField& CDataFieldEntry::StartDataField(catalog::CArena* arena) {
  value_.reset();
  if (arena != nullptr) {
    value_.emplace(*arena);
  } else {
    value_.emplace();
  }
  return *value_;
}

CDField::CPtr CDataFieldEntry::TakeDataField(catalog::CArena* arena) {
  if (!value_) return nullptr;
  // Only the object itself changes place; its texts stay in the arena that StartDataField chose.
  CDField::CPtr taken = arena != nullptr ? CDField::MoveIn(*arena, std::move(*value_))
                                         : CDField::CPtr(new CDField(std::move(*value_)));
  value_.reset();
  return taken;
}

size_t CDataFieldEntry::MoveDataFieldInto(CDField& parent, size_t expected) {
  if (!value_) return 0;
  const size_t count = parent.AddSubField(GetName(), std::move(*value_), expected);
  value_.reset();
  return count;
}

void CDataFieldEntry::Reset() {
  name_.clear();
  sharedName_ = nullptr;
  value_.reset();
  definition_ = nullptr;
  text_.clear();
}
