/*
 * Builds the definition of one table from its XML section and then answers look-ups by field, key,
 * long name and value slot. startElement turns each element into an owned object and checks it at
 * once, so a key can only name fields that came before it. The open fields form a stack that
 * StartField pushes and endElement pops, which decides where a subfield or attribute goes. Once
 * the rows are read, FinishRows joins the value slots with the fields into one name table, which
 * FindName then reads. A refused element sets the error flag, and nothing here clears it again.
 */
#include "catalog/ddl.h"

#include <algorithm>
#include <span>
#include <type_traits>

#include "catalog/text.h"
#include "catalog/xml_attributes.h"
#include "catalog/xml_base.h"
#include "foundation/log_file.h"
#include "platform/paths.h"

using catalog::LogTo;
using catalog::ToLower;
using platform::EqualsIgnoreCase;

namespace {

// Elements of the section; any other element is accepted and ignored.
enum class DdlElement { kDdl, kField, kAttribute, kKey, kForeignKey, kOther };

struct DdlElementName {
  std::string_view name;
  DdlElement element;
};

constexpr DdlElementName kDdlElements[] = {
    {"DDL", DdlElement::kDdl},
    {"FIELD", DdlElement::kField},
    {"ATTRIBUTE", DdlElement::kAttribute},
    {"KEY", DdlElement::kKey},
    {"FOREIGNKEY", DdlElement::kForeignKey},
};
static_assert(std::size(kDdlElements) == static_cast<size_t>(DdlElement::kOther),
              "one name per element kind");

// A name outside the table gives kOther, which startElement and endElement both accept without
// doing anything.
DdlElement DdlElementOf(std::string_view name) {
  for (const auto& e : kDdlElements) {
    if (catalog::IsName(name, e.name)) return e.element;
  }
  return DdlElement::kOther;
}

// The XML attributes of "FIELD" and "ATTRIBUTE" (exact names), in the order
// of FieldAttribute: those an attribute takes first, and among them those
// nearly every field has, which are matched first.
enum class FieldAttribute { kName, kShortName, kType, kSize, kOptional, kTrim, kDefault, kDescription, kSyn };
// The position of a name is its FieldAttribute value: the visitor gets the index back and casts
// it. Moving a name here without moving its enumerator would send values to the wrong setter, and
// the size check below would not notice.
constexpr std::string_view kFieldAttributes[] = {"name", "shortName", "type",        "size", "optional",
                                                 "trim", "default",   "description", "syn"};
static_assert(std::size(kFieldAttributes) == static_cast<size_t>(FieldAttribute::kSyn) + 1,
              "one name per field attribute");
// kSyn is the last enumerator with value 8, so the first 8 of the 9 names are those an attribute
// takes. A new name that attributes also take has to go before "syn".
constexpr size_t kAttributeAttributeCount = static_cast<size_t>(FieldAttribute::kSyn);

// Reads the attributes of a "FIELD" into a CTField or of an "ATTRIBUTE" into
// a CTAttribute, in one pass; an absent text stays empty, as the setters'
// defaults are. An attribute has no syn: "syn" is passed over like any
// unknown name.
template <class T>
void ReadFieldAttributes(const IXmlAttributes& attributes, T& target) {
  constexpr bool kHasSyn = std::is_same_v<T, CTField>;
  const auto names = std::span(kFieldAttributes).first(kHasSyn ? std::size(kFieldAttributes) : kAttributeAttributeCount);
  attributes.VisitNamed(names, [&target](size_t which, std::string_view value) {
    switch (static_cast<FieldAttribute>(which)) {
      case FieldAttribute::kName: target.SetName(value); break;
      case FieldAttribute::kShortName: target.SetShortName(value); break;
      case FieldAttribute::kDescription: target.SetDescription(value); break;
      case FieldAttribute::kType: target.SetType(value); break;
      case FieldAttribute::kSize: target.SetSize(value); break;
      case FieldAttribute::kDefault: target.SetDefault(value); break;
      case FieldAttribute::kTrim: target.SetTrim(value); break;
      case FieldAttribute::kOptional: target.SetOptional(value); break;
      case FieldAttribute::kSyn:
        // Dropped at compile time for a CTAttribute, so that class needs no SetSyn for this
        // template to build.
        if constexpr (kHasSyn) target.SetSyn(value);
        break;
    }
  });
}

// Handed out by reference for an unknown slot, so it has to outlive the call.
const std::string kEmpty;

// The object under the lower-case form of `name`: most names are written in
// lower case already and are looked up as they stand, without a copy.
template <class T>
T* FindLowered(const catalog::CNamedMap<T>& map, std::string_view name) {
  // Only the letters A to Z count as upper case here. The look-up relies on the map's keys having
  // been stored in lower case, as AddField and AddKey do.
  const bool lower = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  return lower ? map.Find(name) : map.Find(ToLower(name));
}

}  // namespace

CTDdl::CTDdl(CLogFile* log) : log_(log) {}

// Rows only point into the definition; nothing is read while it goes.
CTDdl::~CTDdl() = default;

bool CTDdl::startElement(std::string_view localName, const IXmlAttributes& attributes) {
  bool ok = true;
  switch (DdlElementOf(localName)) {
    case DdlElement::kDdl:
      type_ = attributes.Get("type");
      ok = VerifyDdl();
      break;
    case DdlElement::kField:
      ok = StartField(attributes);
      break;
    case DdlElement::kAttribute:
      ok = StartAttribute(attributes);
      break;
    case DdlElement::kKey: {
      auto key = std::make_unique<CTKey>();
      // The index passed to the setter is the position in kParams, so that list and SetKeyParamAt
      // have to agree. The key is filled completely before AddKey checks it.
      attributes.VisitNamedIgnoringCase(CTKey::kParams,
                                        [&key](size_t which, std::string_view value) { key->SetKeyParamAt(which, value); });
      ok = AddKey(std::move(key));
      break;
    }
    case DdlElement::kForeignKey: {
      auto foreignKey = std::make_unique<CTFKey>(log_);
      attributes.VisitNamedIgnoringCase(CTFKey::kParams, [&foreignKey](size_t which, std::string_view value) {
        foreignKey->SetKeyParamAt(which, value);
      });
      ok = AddFKey(std::move(foreignKey));
      break;
    }
    case DdlElement::kOther:
      break;
  }
  if (!ok) error_ = true;
  return ok;
}

// Creates and fills the field before any check, so that the messages can name it. It then goes to
// the table when no field is open, or to the innermost open field when that one is a list.
bool CTDdl::StartField(const IXmlAttributes& attributes) {
  auto field = std::make_unique<CTField>(log_);
  ReadFieldAttributes(attributes, *field);

  CTField* added = field.get();
  bool ok = false;
  // The stack holds the enclosing fields only, so a field is refused when kMaxFieldNesting others
  // are already open around it.
  if (openFields_.size() >= static_cast<size_t>(kMaxFieldNesting)) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::startElement field [%s] is nested deeper than %d levels.",
          field->GetShortName(), kMaxFieldNesting);
  } else if (openFields_.empty()) {
    ok = AddField(std::move(field));
  } else if (openFields_.back()->IsList()) {
    ok = openFields_.back()->AddField(std::move(field));
  } else {
    LogTo(log_, CLogFile::kFatal, "CTDdl::startElement %s is not list and has subfields.",
          openFields_.back()->GetShortName());
  }
  // The pointer stays good after the move because the new owner keeps the same object. A refused
  // field may be gone by now, so it is pushed only on success.
  if (ok) openFields_.push_back(added);
  return ok;
}

// An attribute belongs to the innermost field still open, so it has to stand between the start and
// the end of that field.
bool CTDdl::StartAttribute(const IXmlAttributes& attributes) {
  if (openFields_.empty()) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::startElement. Attribute [%S] without field.",
          attributes.Get("shortName"));
    return false;
  }
  auto attribute = std::make_unique<CTAttribute>(log_);
  ReadFieldAttributes(attributes, *attribute);
  return openFields_.back()->AddAttribute(std::move(attribute));
}

bool CTDdl::endElement(std::string_view localName) {
  if (DdlElementOf(localName) != DdlElement::kField) return true;
  if (openFields_.empty()) {
    // After an earlier error a missing field is expected, since a refused field was never pushed;
    // only the first cause is logged.
    if (!error_) LogTo(log_, CLogFile::kFatal, "CTDdl::endElement End_Field found without Field.");
    error_ = true;
    return false;
  }
  openFields_.pop_back();
  return true;
}

bool CTDdl::VerifyDdl() {
  if (type_.empty()) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::VerifyDdl. Type is required.");
    return false;
  }
  if (!EqualsIgnoreCase(type_, "base") && !EqualsIgnoreCase(type_, "nls")) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::VerifyDdl. Type must be nls or base.");
    return false;
  }
  return true;
}

// A repeated short name refuses the field, while a repeated long name is only logged and then
// leads to the newest short name. With "Width" as "w" and later "Width" as "wd", both fields are
// kept and "Width" gives "wd".
bool CTDdl::AddField(std::unique_ptr<CTField> field) {
  if (field == nullptr || field->GetShortName().empty()) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::AddField. Field is null or invalid");
    return false;
  }
  // The long name is recorded first, while the field surely lives: a field
  // refused for its short name goes in the insertion. The entries are
  // logged in the order of the checks.
  const auto [shortName, newName] = longToShort_.TryAdd(field->GetName(), field->GetShortName());
  std::string duplicateLongName;
  if (!newName) {
    *shortName = field->GetShortName();
    // Copied now because the field is moved away before the message is written.
    duplicateLongName = field->GetName();
  }
  const std::string key = ToLower(field->GetShortName());
  const bool added = fields_.Insert(key, std::move(field));
  if (!added) LogTo(log_, CLogFile::kFatal, "CTDdl::AddField. Field[%s] is duplicated", key);
  if (!newName) LogTo(log_, CLogFile::kFatal, "CTDdl::AddField. FieldLongName[%s] is duplicated.", duplicateLongName);
  return added;
}

// Every check comes before the insertion, so a refused key leaves the definition unchanged. Names
// are compared in lower case: "Gid" and "GID" are duplicates.
bool CTDdl::AddKey(std::unique_ptr<CTKey> key) {
  if (key == nullptr) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::AddKey. Key is null or invalid.");
    return false;
  }
  const std::string keyField = ToLower(key->GetKeyField());
  const std::string name = ToLower(key->GetName());
  if (keys_.Contains(name)) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::AddKey Keys duplicated.%s", name);
    return false;
  }
  const size_t dot = keyField.find('.');
  if (dot == std::string::npos) {
    if (GetField(keyField) == nullptr) {
      LogTo(log_, CLogFile::kFatal, "CTDdl::AddKey Key field [%s] does not exist.", keyField);
      return false;
    }
  } else {
    // A key reads one text per row, so a dotted key field may only name an
    // attribute of a top-level field; a subfield can occur many times.
    const std::string head = keyField.substr(0, dot);
    const std::string rest = keyField.substr(dot + 1);
    const CTField* field = GetField(head);
    if (field == nullptr) {
      LogTo(log_, CLogFile::kFatal, "CTDdl::AddKey Key field [%s] does not exist.", head);
      return false;
    }
    if (field->GetAttrib(rest) == nullptr) {
      LogTo(log_, CLogFile::kFatal, "CTDdl::AddKey Key field [%s] does not exist.", rest);
      return false;
    }
  }
  if (key->IsPrimary() && hasPrimaryKey_) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::AddKey there are more than one primary keys.");
    return false;
  }
  // Taken before the move; the map owns the key and primaryKey_ only points to it.
  CTKey* added = key.get();
  keys_.Insert(name, std::move(key));
  if (added->IsPrimary()) {
    primaryKey_ = added;
    hasPrimaryKey_ = true;
  }
  return true;
}

// Walks one level per dot. For "b.c" it needs a subfield "b" and then looks in it for "c", which
// may be an attribute or a subfield. An attribute can only be the last part, since nothing lies
// below it.
bool CTDdl::ResolvesWithin(const CTField& field, std::string_view rest) const {
  const size_t dot = rest.find('.');
  const std::string_view first = rest.substr(0, dot);
  if (dot == std::string_view::npos && field.GetAttributes().Contains(ToLower(first))) return true;
  const CTField* sub = FindLowered(field.GetSubfields(), first);
  if (sub == nullptr) return false;
  return dot == std::string_view::npos || ResolvesWithin(*sub, rest.substr(dot + 1));
}

// Unlike a key, a foreign key may lead through subfields of any depth, and several may name the
// same field. Only the field on this side is checked, not the table it refers to. The keys stay in
// the order they were added.
bool CTDdl::AddFKey(std::unique_ptr<CTFKey> foreignKey) {
  if (foreignKey == nullptr) {
    LogTo(log_, CLogFile::kFatal, "CTDdl::AddFKey. FKey is null or invalid.");
    return false;
  }
  const std::string keyField = ToLower(foreignKey->GetKeyField());
  const size_t dot = keyField.find('.');
  if (dot == std::string::npos) {
    if (GetField(keyField) == nullptr) {
      LogTo(log_, CLogFile::kFatal, "CTDdl::AddFKey Key field does not exist.%s", keyField);
      return false;
    }
  } else {
    const std::string head = keyField.substr(0, dot);
    const std::string rest = keyField.substr(dot + 1);
    const CTField* field = GetField(head);
    if (field == nullptr) {
      LogTo(log_, CLogFile::kFatal, "CTDdl::AddFKey Key field [%s] does not exist.", head);
      return false;
    }
    if (!ResolvesWithin(*field, rest)) {
      LogTo(log_, CLogFile::kFatal, "CTDdl::AddFKey Key field [%s] does not exist.", rest);
      return false;
    }
  }
  foreignKeys_.push_back(std::move(foreignKey));
  return true;
}

// Ignores the case of the name. A miss is logged at debug level, so code that merely probes for a
// name, such as Resolve, searches the map directly.
CTField* CTDdl::GetField(std::string_view shortName) const {
  CTField* f = FindLowered(fields_, shortName);
  if (f == nullptr) {
    LogTo(log_, CLogFile::kDebug, "CTDdl:GetField. Field [%s] was not found in %s.", shortName,
          tableName_);
  }
  return f;
}

CTKey* CTDdl::GetKey(std::string_view name) const { return FindLowered(keys_, name); }

// The long name is looked up as written, without lowering it; an unknown one gives an empty text.
std::string CTDdl::GetShortName(const std::string& longName) const {
  const std::string* shortName = longToShort_.Find(longName);
  return shortName != nullptr ? *shortName : std::string();
}

// Translates the first part here and leaves the rest to the field, which appends to `out`. If
// "Width" has the short name "w", "Width.Unit" starts as "w." before the field adds its part. On
// false, `out` may hold only the beginning of a path.
bool CTDdl::GetShortPath(std::string& out, std::string_view longPath) const {
  out.clear();
  const size_t dot = longPath.find('.');
  const std::string* known = longToShort_.Find(longPath.substr(0, dot));
  const std::string shortName = known != nullptr ? *known : std::string();
  out = shortName;
  // An unknown long name arrives here as an empty text, which finds nothing because AddField
  // refuses empty short names.
  const CTField* field = GetField(shortName);
  if (field == nullptr) return false;
  if (dot == std::string_view::npos) return true;
  out += '.';
  return field->GetShortPath(out, longPath.substr(dot + 1));
}

// Gives the map's keys, so the names are in lower case, whatever the definition wrote.
std::vector<std::string> CTDdl::GetFieldNames() const {
  std::vector<std::string> names;
  names.reserve(fields_.size());
  for (const auto& entry : fields_) names.push_back(entry.key);
  return names;
}

int CTDdl::GetValueSlot(std::string_view name, bool& isNew) {
  // Rows store values once the fields are known: mostly one name per field.
  if (slots_.empty()) slots_.reserve(fields_.size());
  // The next slot is the count before the insertion, so slots run from 0 without gaps and a known
  // name keeps its own. Asking for "a", "b", "a" gives 0, 1, 0.
  const auto [slot, added] = slots_.TryAdd(name, static_cast<int>(slots_.size()));
  isNew = added;
  return *slot;
}

int CTDdl::FindValueSlot(std::string_view name) const {
  const int* slot = slots_.Find(name);
  return slot != nullptr ? *slot : -1;
}

const std::string& CTDdl::GetValueSlotName(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return kEmpty;
  return slots_[static_cast<size_t>(slot)].key;
}

// Has to run after the rows are read, because a slot added later is not in this table. Slots go in
// first and TryAdd keeps what is there, so a field that has a slot is not overwritten with -1.
// With fields "w" and "h" and rows storing only "w", "w" gets slot 0 and "h" gets -1.
void CTDdl::FinishRows() {
  names_.clear();
  names_.reserve(slots_.size() + fields_.size());
  slotsAtFinish_ = slots_.size();
  auto codeOf = [this](std::string_view name) {
    const CTField* field = FindLowered(fields_, name);
    // A stored name without a field of its own gets type code 0.
    return field != nullptr ? field->GetTypeCode() : 0;
  };
  // A dotted name reads the type of an attribute or subfield: not kept here.
  for (size_t slot = 0; slot < slots_.size(); ++slot) {
    const std::string& name = slots_[slot].key;
    if (name.find('.') == std::string::npos)
      names_.TryAdd(name, CNameInfo{static_cast<int>(slot), codeOf(name)});
  }
  for (const auto& entry : fields_) {
    const std::string& name = entry.value->GetShortName();
    names_.TryAdd(name, CNameInfo{-1, entry.value->GetTypeCode()});
  }
}

// Looks for the slot under the whole name but for the type from the first part on. It also works
// for dotted names and before FinishRows; slot -1 means that no row stored the name, type 0 that
// its field is unknown.
CFieldRef CTDdl::Resolve(std::string_view name) const {
  CFieldRef ref{name, this, FindValueSlot(name), 0};
  const size_t dot = name.find('.');
  if (const CTField* field = FindLowered(fields_, name.substr(0, dot))) {
    ref.typeCode = dot == std::string_view::npos ? field->GetTypeCode() : field->GetTypeCodeAt(name.substr(dot + 1));
  }
  return ref;
}

// Null does not prove that a name is unknown: dotted names are left out of the table, and before
// FinishRows it is empty.
const CTDdl::CNameInfo* CTDdl::FindName(std::string_view name) const {
  if (names_.empty()) return nullptr;  // the rows are still being read
  return names_.Find(name);
}

// Makes an arena of its own on first use, but only when none has been set; arena_ points to
// whichever is in use.
catalog::CArena& CTDdl::GetArena() {
  if (arena_ == nullptr) {
    ownArena_ = std::make_unique<catalog::CArena>();
    arena_ = ownArena_.get();
  }
  return *arena_;
}

// Takes over the row, which then lives with this definition; null is ignored.
void CTDdl::AddParentRow(std::unique_ptr<CTXmlBase> row) {
  if (row != nullptr) parentRows_.push_back(std::move(row));
}
