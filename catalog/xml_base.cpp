/*
 * Stores values into a catalog row and answers reads by looking in the row first, then up its
 * parent chain. Simple texts sit in numbered slots that the table's definition assigns by name;
 * structured values sit in a list searched by hash and then by name. The definition has to be set
 * before storing, because it supplies the slot numbers and the arena, and stores without it return
 * false. Reads of a single value look for a structured value before a slot text in the same row,
 * and the number getters check the declared type between finding the text and parsing it.
 */
#include "catalog/xml_base.h"

#include <algorithm>

#include "catalog/ddl.h"
#include "catalog/field_types.h"
#include "catalog/fkey.h"
#include "catalog/text.h"
#include "catalog/xml_exception.h"
#include "foundation/format.h"
#include "foundation/log_file.h"
#include "platform/numbers.h"
#include "platform/paths.h"

using catalog::MatchesLower;
using catalog::ToLower;

CTXmlBase::CTXmlBase() = default;

CTXmlBase::~CTXmlBase() {
  // The list holds plain pointers, so the values are freed here with the deleter that SetDataField
  // also uses. The list itself lies in the definition's arena, which therefore has to outlive the
  // row.
  for (const CNamedValue& field : dataFields_) CDField::CDeleter()(field.value);
}

void CTXmlBase::AddTypeName(const std::string& name, bool atHead) {
  if (atHead) {
    typeNames_.insert(typeNames_.begin(), name);
  } else {
    typeNames_.push_back(name);
  }
}

void CTXmlBase::SetDatabase(CDatabase* database, CTXmlDb* /*table*/) { database_ = database; }

void CTXmlBase::ResolveLinks(CDatabase* /*database*/, CTXmlDb* /*table*/) {}

// A result that is not null can still be an empty list: AddRelatedRows creates the relation even
// when it is given no rows.
const CTXmlBase::CRelatedRows* CTXmlBase::GetChildList(std::string_view relation) const {
  for (const CRelation& r : relations_)
    if (MatchesLower(relation, r.name)) return &r.rows;
  return nullptr;
}

void CTXmlBase::OnLoaded() {}

const std::vector<std::string>& CTXmlBase::GetTypeNames() const { return typeNames_; }

bool CTXmlBase::IsOfType(std::string_view name) const {
  return std::find(typeNames_.begin(), typeNames_.end(), name) != typeNames_.end();
}

void CTXmlBase::SetCapacityHint(int hint, catalog::CSlotStore::CSpare* spare) {
  // A hint of 20 reserves 20 slots and 240 characters. Zero or a negative hint is recorded but
  // reserves nothing.
  capacityHint_ = hint;
  // Catalog values are codes, numbers and short texts: about a dozen
  // characters each.
  if (hint > 0) values_.Reserve(hint, static_cast<size_t>(hint) * 12, spare);
}

void CTXmlBase::SetParentFlag(std::string_view rowType) {
  isParentRow_ = platform::EqualsIgnoreCase(rowType, "parent");
}

// Storing asks for a slot with GetValueSlot, which hands one out for an unknown name, while
// FindOwnText only looks names up. Reading a missing field therefore does not add a slot to the
// table.
bool CTXmlBase::SetValue(std::string_view name, std::string_view text) {
  if (definition_ == nullptr) return false;
  bool isNew = false;
  return SetSlotText(definition_->GetValueSlot(name, isNew), text);
}

void CTXmlBase::SetDdl(CTDdl* definition) {
  definition_ = definition;
  if (definition_ == nullptr) return;
  // FindOwnDataField trusts these marks. Without them it would take the names for plain fields
  // under the new definition and return null although the row holds the values.
  for (const CNamedValue& field : dataFields_) definition_->NoteDataFieldName(field.hash);
}

// When this returns false, the value is still owned by the parameter and is freed on return.
bool CTXmlBase::SetDataField(std::string_view name, CDField::CPtr value) {
  if (value == nullptr || definition_ == nullptr) return false;
  for (size_t i = 0; i < dataFields_.size(); ++i) {
    CNamedValue& field = dataFields_.Mutable(i);
    if (field.Name() == name) {
      // Replacing frees the old value at once, so pointers GetDataField gave out for it are dead
      // from here on. Name and hash stay as they are, and so the definition needs no new mark.
      CDField::CDeleter()(field.value);
      field.value = value.release();
      return true;
    }
  }
  catalog::CArena& arena = definition_->GetArena();
  // The entry keeps only a pointer and a size, so the name is copied into the arena; the caller's
  // text may be gone before the row is.
  const std::string_view copy = arena.Copy(name);
  const uint32_t hash = catalog::FieldNameHash(name);
  dataFields_.Push(arena, CNamedValue{value.release(), copy.data(), static_cast<uint32_t>(copy.size()), hash}, 2);
  // A new name must be marked here, or FindOwnDataField would stop at its early test and never see
  // the entry.
  definition_->NoteDataFieldName(hash);
  return true;
}

std::optional<std::string_view> CTXmlBase::GetSlotText(int slot) const { return values_.Get(slot); }

std::optional<std::string_view> CTXmlBase::FindOwnText(std::string_view name) const {
  if (definition_ == nullptr) return std::nullopt;
  const CTDdl::CNameInfo* info = definition_->FindName(name);
  // A known name can have a negative slot; it is then treated like an unknown one and goes through
  // the two steps below.
  if (info != nullptr && info->slot >= 0) return GetSlotText(info->slot);
  if (definition_->KnowsEverySlot()) return std::nullopt;  // no slot for the name
  return GetSlotText(definition_->FindValueSlot(name));
}

// The nearest row with a text wins, so a row's own value hides its parent's. A row without a
// definition ends the walk even if it has a parent.
std::optional<std::string_view> CTXmlBase::FindText(std::string_view name) const {
  for (const CTXmlBase* row = this; row != nullptr; row = row->parent_) {
    if (row->definition_ == nullptr) return std::nullopt;
    if (auto text = row->FindOwnText(name)) return text;
  }
  return std::nullopt;
}

CDField* CTXmlBase::FindOwnDataField(std::string_view name, uint32_t hash) const {
  if (dataFields_.empty()) return nullptr;
  // The definition knows the names its rows hold structured values under: a
  // read of a plain field ends here, without reading the row's list.
  if (definition_ != nullptr && !definition_->MayHoldDataField(hash)) return nullptr;
  // Different names can share a hash, so the name comparison decides. It is exact, including case.
  for (const CNamedValue& field : dataFields_) {
    if (field.hash == hash && field.Name() == name) return field.value;
  }
  return nullptr;
}

// The loop runs over the partner's declared fields, so a value stored under an undeclared name is
// not carried over. If this row has "Chair" and the partner "Stuhl" under one declared simple
// field, the row ends with "Stuhl"; if this row has no text there, the partner's simple value is
// not added.
bool CTXmlBase::MergeFrom(const CTXmlBase* partner) {
  if (partner == nullptr) return true;
  capacityHint_ = partner->capacityHint_;
  const CTDdl* partnerDdl = partner->definition_;
  if (partnerDdl == nullptr) return true;
  for (const auto& entry : partnerDdl->GetFields()) {
    const std::string& name = entry.key;
    // The test includes the parent chain, so a value this row only inherits is overridden by an
    // own one and the parent stays unchanged.
    if (HasSimpleValue(name)) {
      if (const auto own = partner->FindOwnText(name)) {
        SetValue(name, *own);
      } else if (partner->parent_ != nullptr && partner->parent_->HasSimpleValue(name)) {
        SetValue(name, partner->parent_->GetValue(name));
      }
    } else if (const CDField* source = partner->GetDataField(name)) {
      // The copy is bound to this table's field of the name (the partner's
      // fields were copied into this definition before the rows were read).
      const CTField* definition =
          definition_ != nullptr ? definition_->GetFields().Find(name) : nullptr;
      // The copy is made in this table's arena, since it has to live on after the partner table is
      // deleted. In a row without a definition SetDataField refuses the copy, and it is freed
      // there.
      CDField::CPtr copy = definition_ != nullptr ? CDField::MakeIn(definition_->GetArena()) : CDField::CPtr(new CDField());
      copy->CopyFrom(*source, definition);
      SetDataField(name, std::move(copy));
    }
  }
  return true;
}

// The name is split at the first dot only: "a.b.c" looks for the structured value "a" and asks it
// for "b.c". The parent gets the whole name and the required flag, so the exception comes from the
// last row of the chain.
std::string CTXmlBase::GetValue(std::string_view name, bool required) const {
  const size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view head = name.substr(0, dot);
    // The first row that holds the structured value gives the answer. If the attribute is missing
    // there, neither the parent nor the required flag comes into play.
    if (const CDField* field = FindOwnDataField(head)) return field->GetAttribute(name.substr(dot + 1));
    if (parent_ != nullptr) return parent_->GetValue(name, required);
    if (required) throw CTXmlException(foundation::Format("Field [%s] not found in row", head));
    return {};
  }
  if (const CDField* field = FindOwnDataField(name)) return std::string(field->GetValue());
  if (const auto text = FindOwnText(name)) return std::string(*text);
  if (parent_ != nullptr) return parent_->GetValue(name, required);
  if (required) throw CTXmlException(foundation::Format("Field [%s] not found in row", name));
  return {};
}

// Follows the same search order as GetValue in a loop. A missing field and an empty value both
// give an empty view; HasField tells them apart.
std::string_view CTXmlBase::GetValueView(std::string_view name) const {
  const size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view head = name.substr(0, dot);
    for (const CTXmlBase* row = this; row != nullptr; row = row->parent_) {
      if (const CDField* field = row->FindOwnDataField(head)) {
        const auto text = field->FindAttributeText(name.substr(dot + 1));
        return text ? *text : std::string_view();
      }
    }
    return {};
  }
  for (const CTXmlBase* row = this; row != nullptr; row = row->parent_) {
    if (const CDField* field = row->FindOwnDataField(name)) return field->GetValue();
    if (const auto text = row->FindOwnText(name)) return *text;
  }
  return {};
}

// The structured value is tested before the definition, so one is found even in a row without a
// definition. Such a row then ends the walk, whereas GetValueView goes on to its parent.
bool CTXmlBase::HasField(std::string_view name) const {
  for (const CTXmlBase* row = this; row != nullptr; row = row->parent_) {
    if (row->FindOwnDataField(name) != nullptr) return true;
    if (row->definition_ == nullptr) return false;
    if (row->FindOwnText(name).has_value()) return true;
  }
  return false;
}

bool CTXmlBase::HasSimpleValue(std::string_view name) const { return FindText(name).has_value(); }

const CDField* CTXmlBase::GetDataField(std::string_view name) const {
  for (const CTXmlBase* row = this; row != nullptr; row = row->parent_) {
    if (const CDField* field = row->FindOwnDataField(name)) return field;
  }
  return nullptr;
}

const CTXmlBase::CDataFieldMap* CTXmlBase::GetDataFieldMap() const {
  return dataFields_.empty() ? nullptr : &dataFields_;
}

int CTXmlBase::GetValueViews(std::string_view path, std::vector<std::string_view>& out) const {
  out.clear();
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) {
    // This only tests for a slot text; GetValueView then does the reading, so a structured value
    // of the same name in the same or a nearer row supplies the text.
    if (HasSimpleValue(path)) {
      out.push_back(GetValueView(path));
      return 1;
    }
    if (const CDField* field = GetDataField(path)) {
      out.push_back(field->GetValue());
      return 1;
    }
    return 0;
  }
  const CDField* field = GetDataField(path.substr(0, dot));
  return field != nullptr ? field->GetValueViews(path.substr(dot + 1), out) : 0;
}

int CTXmlBase::GetValues(std::string_view path, std::vector<std::string>& out) const {
  std::vector<std::string_view> views;
  const int count = GetValueViews(path, views);
  out.assign(views.begin(), views.end());
  return count;
}

// The type comes from this row's own definition, even when the value is inherited from a parent
// row. An undeclared field counts as kVarchar, so the number getters refuse it.
int CTXmlBase::GetFieldTypeCode(std::string_view name) const {
  if (definition_ == nullptr) return catalog::kVarchar;
  if (const CTDdl::CNameInfo* info = definition_->FindName(name)) return info->typeCode;
  const size_t dot = name.find('.');
  // Only the part before the dot is lower-cased for the lookup. "Price.unit" finds the field
  // "price" and asks it for the type at "unit".
  const CTField* field = definition_->GetField(ToLower(name.substr(0, dot)));
  if (field == nullptr) return catalog::kVarchar;
  return dot == std::string_view::npos ? field->GetTypeCode() : field->GetTypeCodeAt(name.substr(dot + 1));
}

std::optional<std::string_view> CTXmlBase::FindTypedText(std::string_view name) const {
  // The presence test and the value search in one walk: the first row of the
  // chain with a structured value or a slot text of the name answers; a row
  // without a definition ends the presence test, so it ends this walk too.
  for (const CTXmlBase* row = this; row != nullptr; row = row->parent_) {
    if (const CDField* field = row->FindOwnDataField(name)) return std::string_view(field->GetValue());
    if (row->definition_ == nullptr) return std::nullopt;
    if (auto text = row->FindOwnText(name)) return text;
  }
  return std::nullopt;
}

std::optional<std::string_view> CTXmlBase::FindOwnText(const CFieldRef& field) const {
  // A slot number has meaning only within the definition that assigned it. A parent row may belong
  // to another table, so the definitions are compared for each row and a mismatch falls back to
  // the name.
  if (field.definition != nullptr && field.definition == definition_) return GetSlotText(field.slot);
  return FindOwnText(field.name);
}

std::optional<std::string_view> CTXmlBase::FindTypedText(const CFieldRef& field) const {
  // Worked out once, because the same hash serves every row of the walk.
  const uint32_t hash = HashOf(field);
  for (const CTXmlBase* row = this; row != nullptr; row = row->parent_) {
    if (const CDField* value = row->FindOwnDataField(field.name, hash)) return value->GetValue();
    if (row->definition_ == nullptr) return std::nullopt;
    if (auto text = row->FindOwnText(field)) return text;
  }
  return std::nullopt;
}

int CTXmlBase::TypeCodeOf(const CFieldRef& field) const {
  return field.definition != nullptr && field.definition == definition_ ? field.typeCode
                                                                        : GetFieldTypeCode(field.name);
}

std::string_view CTXmlBase::GetValueView(const CFieldRef& field) const {
  // The resolved hash and slot stand for the whole name, so a dotted path has to be split by the
  // version that takes a name.
  if (field.name.find('.') != std::string_view::npos) return GetValueView(field.name);
  const uint32_t hash = HashOf(field);
  for (const CTXmlBase* row = this; row != nullptr; row = row->parent_) {
    if (const CDField* value = row->FindOwnDataField(field.name, hash)) return value->GetValue();
    if (const auto text = row->FindOwnText(field)) return *text;
  }
  return {};
}

// Presence is tested before the type: a text field the row lacks gives 0, and only one that has a
// value throws.
int CTXmlBase::GetIntValue(const CFieldRef& field) const {
  const auto text = FindTypedText(field);
  if (!text) return 0;
  const int code = TypeCodeOf(field);
  if (code != catalog::kInt && code != catalog::kLong) {
    ThrowWrongType(field.name, "CTXmlBase::GetIntValue() %s field is not of INT type in table %s",
                   "Field [%s] is not of type int");
  }
  return platform::ParseInt(catalog::Trim(*text));
}

double CTXmlBase::GetDoubleValue(const CFieldRef& field) const {
  const auto text = FindTypedText(field);
  if (!text) return 0.0;
  const int code = TypeCodeOf(field);
  // Integer types are refused too: a kInt field holding "5" throws here instead of giving 5.0.
  if (code != catalog::kFloat && code != catalog::kDouble) {
    ThrowWrongType(field.name, "CTXmlBase::GetDoubleValue() %s field is not of double type in table %s",
                   "Field [%s] is not of type double");
  }
  return platform::ParseDouble(catalog::Trim(*text));
}

// Does not return. The getters depend on this, as they go straight on to parse the text after
// calling it.
void CTXmlBase::ThrowWrongType(std::string_view name, std::string_view logFormat,
                               std::string_view exceptionFormat) const {
  if (definition_ != nullptr && definition_->GetLog() != nullptr) {
    definition_->GetLog()->Log(CLogFile::kError, logFormat, name, definition_->GetTableName());
  }
  throw CTXmlException(foundation::Format(exceptionFormat, name));
}

int CTXmlBase::GetIntValue(std::string_view name) const {
  const auto text = FindTypedText(name);
  if (!text) return 0;
  const int code = GetFieldTypeCode(name);
  if (code != catalog::kInt && code != catalog::kLong) {
    ThrowWrongType(name, "CTXmlBase::GetIntValue() %s field is not of INT type in table %s",
                   "Field [%s] is not of type int");
  }
  return platform::ParseInt(catalog::Trim(*text));
}

long CTXmlBase::GetLongValue(std::string_view name) const {
  const auto text = FindTypedText(name);
  if (!text) return 0;
  const int code = GetFieldTypeCode(name);
  // kInt and kLong are interchangeable here and in GetIntValue; only the width of the result
  // differs.
  if (code != catalog::kInt && code != catalog::kLong) {
    ThrowWrongType(name, "CTXmlBase::GetLongValue() %s field is not of LONG type in table %s",
                   "Field [%s] is not of type long");
  }
  return platform::ParseLong(catalog::Trim(*text));
}

double CTXmlBase::GetDoubleValue(std::string_view name) const {
  const auto text = FindTypedText(name);
  if (!text) return 0.0;
  const int code = GetFieldTypeCode(name);
  if (code != catalog::kFloat && code != catalog::kDouble) {
    ThrowWrongType(name, "CTXmlBase::GetDoubleValue() %s field is not of double type in table %s",
                   "Field [%s] is not of type double");
  }
  return platform::ParseDouble(catalog::Trim(*text));
}

// A wrong type is logged under the name of GetDoubleValue, which does the check.
float CTXmlBase::GetFloatValue(std::string_view name) const {
  return static_cast<float>(GetDoubleValue(name));
}

bool CTXmlBase::IsNumeric(std::string_view name) const {
  const auto text = FindTypedText(name);
  if (!text) return true;
  const int code = GetFieldTypeCode(name);
  // Relies on the number types having consecutive codes from kInt to kDouble; a text type placed
  // between them would pass as numeric.
  if (code < catalog::kInt || code > catalog::kDouble) return false;
  // This checks characters and not the form of a number: "1-2" and an empty text pass, "1e5" does
  // not.
  for (char c : catalog::Trim(*text)) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+')) return false;
  }
  return true;
}

// A second call with the same relation, in whatever case, appends to the first list. Rows are kept
// as pointers without ownership, and duplicates stay.
bool CTXmlBase::AddRelatedRows(std::string_view relation, const CRowList& rows) {
  if (definition_ == nullptr) return false;
  catalog::CArena& arena = definition_->GetArena();
  CRelatedRows* list = nullptr;
  for (size_t i = 0; i < relations_.size() && list == nullptr; ++i)
    if (MatchesLower(relation, relations_[i].name)) list = &relations_.Mutable(i).rows;
  if (list == nullptr) {
    // Room for as many relations as foreign keys that are not to families
    // (those give type names); a key not resolved yet counts.
    size_t relations = 0;
    for (const auto& fk : definition_->GetForeignKeys()) relations += fk->IsFamily() ? 0 : 1;
    relations_.Push(arena, CRelation{arena.Copy(ToLower(relation)), {}}, relations);
    // The address is taken after the push, from the stored entry, because the relation pushed was
    // a temporary.
    list = &relations_.Mutable(relations_.size() - 1).rows;
  }
  list->Reserve(arena, rows.size());
  for (CTXmlBase* row : rows) list->Push(arena, row, rows.size());
  return true;
}

bool CTXmlBase::AddFamilyTypeNames(const CRowList& rows) {
  typeNames_.reserve(typeNames_.size() + rows.size());
  for (const CTXmlBase* row : rows) {
    // Null rows are skipped, but a row without the field adds an empty type name, as the value is
    // not required.
    if (row != nullptr) typeNames_.push_back(row->GetValue("famk"));
  }
  return true;
}
