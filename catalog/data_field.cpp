/*
 * Keeps a value's text, attributes and nested values in an arena and answers name and path lookups
 * on them. A value starts with a bare arena pointer; the first attribute or subfield makes Extra()
 * swap it for a CExtra that carries the same arena, so hasExtra_ must be checked before the union
 * is read. Names are lower-cased when stored, which lets lookups ignore case. Arena room is not
 * freed piece by piece, so the destructors of nested values are called by hand.
 */
#include "catalog/data_field.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "catalog/field.h"
#include "catalog/field_types.h"
#include "catalog/text.h"
#include "catalog/xml_exception.h"
#include "foundation/format.h"
#include "foundation/log_file.h"
#include "platform/numbers.h"

using catalog::LowerAscii;
using catalog::MatchesLower;
using catalog::ToLower;

namespace {

// A lower-cased copy of `name` kept in the arena.
std::string_view LowerCopy(catalog::CArena& arena, std::string_view name) {
  if (name.empty()) return {};
  char* copy = arena.NewArray<char>(name.size());
  for (size_t i = 0; i < name.size(); ++i) copy[i] = LowerAscii(name[i]);
  return std::string_view(copy, name.size());
}

}  // namespace

void CDField::CDeleter::operator()(CDField* value) const {
  if (value == nullptr) return;
  // Arena room cannot go back to the heap, so only the destructor runs; it still matters, because
  // the value may own another arena or hold nested values that do.
  if (value->inArena_) {
    value->~CDField();
  } else {
    delete value;
  }
}

CDField::CDField() : ownsArena_(true), arena_(new catalog::CArena) {}

CDField::CDField(catalog::CArena& arena) : arena_(&arena) {}

// inArena_ is not taken over: it describes where this object sits, not what it holds. Which union
// member is live follows hasExtra_, so exactly one of extra_ and arena_ is copied.
CDField::CDField(CDField&& other) noexcept
    : definition_(other.definition_),
      valueData_(other.valueData_),
      valueSize_(other.valueSize_),
      ownsArena_(other.ownsArena_),
      hasExtra_(other.hasExtra_),
      arena_(nullptr) {
  if (hasExtra_) {
    extra_ = other.extra_;
  } else {
    arena_ = other.arena_;
  }
  // The other keeps the arena, but no longer owns it or anything in it.
  catalog::CArena& arena = other.Arena();
  // Arena() was read above while hasExtra_ still matched the union; once arena_ is written here,
  // the CExtra is reached through the new value alone.
  other.hasExtra_ = false;
  other.ownsArena_ = false;
  other.arena_ = &arena;
  other.definition_ = nullptr;
  other.valueData_ = "";
  other.valueSize_ = 0;
}

void CDField::DestroyNested() {
  if (!hasExtra_) return;
  // A nested value may own an arena it brought along when it was moved in, and its destructor is
  // what deletes that arena. The calls recurse through deeper levels.
  for (const CSubFieldList& list : extra_->subfields)
    for (const CDField& value : list.values) value.~CDField();
  catalog::CArena* arena = extra_->arena;
  hasExtra_ = false;
  arena_ = arena;  // the attribute and value room stays in the arena
}

CDField::~CDField() {
  catalog::CArena* arena = &Arena();
  DestroyNested();
  if (ownsArena_) delete arena;
}

// The arena and its ownership stay, so the value can be filled again at once; room used by the old
// texts is not given back here.
void CDField::Clear() {
  DestroyNested();
  definition_ = nullptr;
  valueData_ = "";
  valueSize_ = 0;
}

CDField::CPtr CDField::MakeIn(catalog::CArena& arena) {
  void* room = arena.Allocate(sizeof(CDField), alignof(CDField));
  CPtr value(new (room) CDField(arena));
  value->inArena_ = true;
  return value;
}

// Places just the object in `arena`. Its texts and nested values stay in the arena `from` used: an
// owned one now belongs to the new value, a borrowed one must outlive it.
CDField::CPtr CDField::MoveIn(catalog::CArena& arena, CDField&& from) {
  void* room = arena.Allocate(sizeof(CDField), alignof(CDField));
  CPtr value(new (room) CDField(std::move(from)));
  value->inArena_ = true;
  return value;
}

CDField::CExtra& CDField::Extra() {
  if (!hasExtra_) {
    // Kept in a local because storing extra_ overwrites arena_ in the union.
    catalog::CArena* arena = arena_;
    extra_ = arena->New<CExtra>(CExtra{arena, {}, {}});
    hasExtra_ = true;
  }
  return *extra_;
}

void CDField::SetValue(std::string_view text) {
  const std::string_view copy = Arena().Copy(text);
  valueData_ = copy.empty() ? "" : copy.data();
  valueSize_ = static_cast<uint32_t>(copy.size());
}

const CDField::CAttribute* CDField::FindAttribute(std::string_view name) const {
  if (!hasExtra_) return nullptr;
  // The stored names are lower case through LowerCopy, so "GID" finds an attribute stored as
  // "gid".
  for (const CAttribute& a : extra_->attributes)
    if (MatchesLower(name, a.name)) return &a;
  return nullptr;
}

bool CDField::SetAttribute(std::string_view name, std::string_view text) {
  catalog::CArena& arena = Arena();
  const std::string_view copy = arena.Copy(text);
  CExtra& extra = Extra();
  for (size_t i = 0; i < extra.attributes.size(); ++i) {
    CAttribute& a = extra.attributes.Mutable(i);
    if (MatchesLower(name, a.name)) {
      a.text = copy;
      return true;
    }
  }
  // The size hint for the list's room: a definition with five attributes gives 5, no definition
  // gives 2.
  const size_t declared = definition_ != nullptr ? definition_->GetAttributes().size() : 2;
  extra.attributes.Push(arena, CAttribute{LowerCopy(arena, name), copy}, declared);
  return true;
}

bool CDField::AddSubField(std::string_view name, CPtr value) {
  if (value == nullptr) return false;
  AddSubField(name, std::move(*value));
  return true;
}

size_t CDField::AddSubField(std::string_view name, CDField&& value, size_t expected) {
  catalog::CArena& arena = Arena();
  CExtra& extra = Extra();
  CSubFieldList* list = nullptr;
  for (size_t i = 0; i < extra.subfields.size() && list == nullptr; ++i)
    if (MatchesLower(name, extra.subfields[i].name)) list = &extra.subfields.Mutable(i);
  if (list == nullptr) {
    const size_t declared = definition_ != nullptr ? definition_->GetSubfields().size() : 1;
    extra.subfields.Push(arena, CSubFieldList{LowerCopy(arena, name), {}}, declared);
    list = &extra.subfields.Mutable(extra.subfields.size() - 1);
  }
  // The object is built right in the list's room, but its texts stay in the arena it was built
  // with. If that is neither this value's arena nor owned by `value`, it must outlive this value
  // too.
  auto* room = new (list->values.AppendRoom(arena, expected)) CDField(std::move(value));
  room->inArena_ = true;
  return list->values.size();
}

std::optional<std::string_view> CDField::FindAttributeText(std::string_view name) const {
  if (const CAttribute* a = FindAttribute(name)) return a->text;
  return std::nullopt;
}

std::string CDField::GetAttribute(std::string_view name, bool required) const {
  if (const CAttribute* a = FindAttribute(name)) return std::string(a->text);
  if (required) return std::string(RequiredText(name));
  return {};
}

std::string_view CDField::RequiredText(std::string_view name) const {
  if (const CAttribute* a = FindAttribute(name)) return a->text;
  throw CTXmlException(foundation::Format("Attribute [%s] not found in Data Field", ToLower(name)));
}

const CDField::CValueList* CDField::GetSubFields(std::string_view name) const {
  if (!hasExtra_) return nullptr;
  for (const CSubFieldList& list : extra_->subfields)
    if (MatchesLower(name, list.name)) return &list.values;
  return nullptr;
}

int CDField::GetFieldType(std::string_view attributeName) const {
  // Without a definition the typed getters therefore throw, since this is not a numeric code.
  if (definition_ == nullptr) return catalog::kVarchar;
  return definition_->GetTypeCodeAt(attributeName);
}

long CDField::GetLongValue(std::string_view attributeName) const {
  const std::string_view text = RequiredText(attributeName);
  const int code = GetFieldType(attributeName);
  if (code != catalog::kLong && code != catalog::kInt) {
    if (definition_ != nullptr && definition_->GetLog() != nullptr) {
      definition_->GetLog()->Log(CLogFile::kError,
                                 "CDField::GetLongValue() %s field is not of long type in field %s",
                                 attributeName, definition_->GetDescription());
    }
    throw CTXmlException(foundation::Format("Field [%s] is not of type long", attributeName));
  }
  return platform::ParseLong(catalog::Trim(text));
}

int CDField::GetIntValue(std::string_view attributeName) const {
  return static_cast<int>(GetLongValue(attributeName));
}

double CDField::GetDoubleValue(std::string_view attributeName) const {
  const std::string_view text = RequiredText(attributeName);
  const int code = GetFieldType(attributeName);
  if (code != catalog::kDouble && code != catalog::kFloat) {
    if (definition_ != nullptr && definition_->GetLog() != nullptr) {
      definition_->GetLog()->Log(
          CLogFile::kError, "CDField::GetDoubleValue() %s field is not of double type in field %s",
          attributeName, definition_->GetDescription());
    }
    throw CTXmlException(foundation::Format("Field [%s] is not of type double", attributeName));
  }
  return platform::ParseDouble(catalog::Trim(text));
}

float CDField::GetFloatValue(std::string_view attributeName) const {
  return static_cast<float>(GetDoubleValue(attributeName));
}

// Example: for "port.gid" with two port values that each have a gid attribute, the first call
// finds no attribute "port", visits both values with "gid" and returns 2. A value without gid adds
// 0.
int CDField::GetValueViews(std::string_view path, std::vector<std::string_view>& out) const {
  const size_t dot = path.find('.');
  const std::string_view first = path.substr(0, dot);
  if (const CAttribute* a = FindAttribute(first)) {
    out.push_back(a->text);
    return 1;
  }
  const CValueList* values = GetSubFields(first);
  if (values == nullptr) return 0;
  int count = 0;
  for (const CDField& value : *values) {
    if (dot == std::string_view::npos) {
      out.push_back(value.GetValue());
      ++count;
    } else {
      count += value.GetValueViews(path.substr(dot + 1), out);
    }
  }
  return count;
}

int CDField::GetValues(std::string_view path, std::vector<std::string>& out) const {
  std::vector<std::string_view> views;
  const int count = GetValueViews(path, views);
  out.insert(out.end(), views.begin(), views.end());
  return count;
}

bool CDField::CopyFrom(const CDField& source, const CTField* definition) {
  // `source` must be neither this value nor one nested in it, because the old nested values are
  // destroyed before the source is read.
  DestroyNested();
  SetValue(source.GetValue());
  definition_ = definition;
  for (const CAttribute& a : source.GetAttributeMap()) SetAttribute(a.name, a.text);
  if (const CSubFieldMap* subfields = source.GetSubFieldMap()) {
    for (const CSubFieldList& list : *subfields) {
      const CTField* subDefinition = definition != nullptr ? definition->GetSubfields().Find(list.name) : nullptr;
      for (const CDField& value : list.values) {
        // Built in this value's own arena, so the move below transfers pointers and the copied
        // texts end up in one arena.
        CDField copy(Arena());
        copy.CopyFrom(value, subDefinition);
        AddSubField(list.name, std::move(copy));
      }
    }
  }
  return true;
}
