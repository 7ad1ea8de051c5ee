/*
 * Builds the tree of a field definition and answers lookups in it by short name, long name or
 * dotted path. Subfields and attributes live in separate maps under lower-cased short names, while
 * one table shared by both leads from a long name to a short one. The less common texts and the
 * children are allocated on the first write; reads before that see shared empty sets. Names have
 * to be set before a field is added to its parent, because the map key is computed at that moment
 * and not renewed.
 */
#include "catalog/field.h"

#include <utility>
#include <vector>

#include "catalog/field_types.h"
#include "catalog/text.h"
#include "foundation/log_file.h"
#include "platform/numbers.h"
#include "platform/paths.h"

using catalog::LogTo;
using catalog::ToLower;

// children_ starts null and is made by the first AddAttribute below, so a field without attributes
// gets no allocation. The long-name table is not copied but filled again as the attributes are
// added.
CTField::CTField(const CTField& other, CWithoutSubfields)
    : hasDefault_(other.hasDefault_),
      optional_(other.optional_),
      size_(other.size_),
      trimMode_(other.trimMode_),
      typeCode_(other.typeCode_),
      name_(other.name_),
      shortName_(other.shortName_),
      type_(other.type_),
      texts_(other.texts_ != nullptr ? std::make_unique<CRareTexts>(*other.texts_) : nullptr),
      log_(other.log_) {
  for (const auto& entry : other.GetAttributes()) {
    AddAttribute(std::make_unique<CTAttribute>(*entry.value));
  }
}

CTField::CTField(const CTField& other) : CTField(other, CWithoutSubfields{}) {
  // Level by level from a list of pending pairs, so that a definition nested
  // however deep cannot exhaust the stack.
  std::vector<std::pair<const CTField*, CTField*>> pending{{&other, this}};
  while (!pending.empty()) {
    // The last pair is taken first, yet each parent's subfields are added in one pass and keep
    // their declaration order. With a holding b and c, both are added to the copy of a, then c is
    // filled before b.
    const auto [source, copy] = pending.back();
    pending.pop_back();
    for (const auto& entry : source->GetSubfields()) {
      auto sub = std::unique_ptr<CTField>(new CTField(*entry.value, CWithoutSubfields{}));
      // The raw pointer is taken before the move below empties sub; from then on the copy's map
      // owns the object while its own subfields are still to be filled in.
      pending.emplace_back(entry.value.get(), sub.get());
      copy->AddField(std::move(sub));
    }
  }
}

CTField::~CTField() {
  // The subfields are taken out level by level: each one is destroyed
  // without subfields of its own, so destruction never recurses.
  if (children_ == nullptr) return;
  std::vector<std::unique_ptr<CTField>> pending = children_->subfields.TakeValues();
  while (!pending.empty()) {
    std::unique_ptr<CTField> field = std::move(pending.back());
    pending.pop_back();
    // A field dies at the end of its turn, after its subfields have moved to pending. For a
    // holding b holding c, a takes out b, b hands over c and is destroyed, then c goes.
    if (field->children_ == nullptr) continue;
    for (auto& sub : field->children_->subfields.TakeValues()) pending.push_back(std::move(sub));
  }
}

const CTField::CChildren& CTField::Children() const {
  // One empty set serves every field without children. A reference to it stays empty after the
  // first child is added, so it has to be fetched again after a change.
  static const CChildren kNone;
  return children_ != nullptr ? *children_ : kNone;
}

const CTField::CRareTexts& CTField::Texts() const {
  static const CRareTexts kNone;
  return texts_ != nullptr ? *texts_ : kNone;
}

CTField::CRareTexts& CTField::OwnTexts() {
  if (texts_ == nullptr) texts_ = std::make_unique<CRareTexts>();
  return *texts_;
}

CTField::CChildren& CTField::OwnChildren() {
  if (children_ == nullptr) children_ = std::make_unique<CChildren>();
  return *children_;
}

void CTField::SetDefault(std::string_view v) {
  OwnTexts().defaultValue = v;
  hasDefault_ = true;
}

void CTField::SetTrim(std::string_view v) {
  OwnTexts().trim = v;
  trimMode_ = catalog::TrimModeOf(v);
}

void CTField::SetOptional(std::string_view v) { optional_ = platform::EqualsIgnoreCase(v, "true"); }

void CTField::SetSize(std::string_view v) { size_ = platform::ParseInt(v); }

void CTField::RecordLongName(const std::string& longName, const std::string& shortName,
                             std::string_view duplicateMessage) {
  // The latest short name wins here, while the maps keep the first entry. After Weight with w, a
  // second Weight with wt is logged and the table then gives wt.
  const auto [known, added] = OwnChildren().longToShort.TryAdd(longName, shortName);
  if (!added) {
    LogTo(log_, CLogFile::kFatal, duplicateMessage, longName);
    *known = shortName;
  }
}

bool CTField::AddField(std::unique_ptr<CTField> subfield) {
  // A null or unnamed subfield leaves before its long name is recorded; only a duplicate goes on
  // to RecordLongName.
  if (subfield == nullptr || subfield->GetShortName().empty()) {
    LogTo(log_, CLogFile::kFatal, "CTField::AddField. Field is null or invalid");
    return false;
  }
  const std::string key = ToLower(subfield->GetShortName());
  catalog::CNamedMap<CTField>& subfields = OwnChildren().subfields;
  const bool added = !subfields.Contains(key);
  if (!added) LogTo(log_, CLogFile::kFatal, "CTField::AddField. Field[%s] is duplicated", key);
  // Kept in the map or refused and held here until the return, the subfield
  // lives while its names are recorded.
  const CTField& names = *subfield;
  if (added) subfields.Insert(key, std::move(subfield));
  // For a refused duplicate this leads its long name to the subfield kept first: with Length
  // stored as l, Level as L is refused, but Level now maps to L, which GetField looks up as l.
  RecordLongName(names.GetName(), names.GetShortName(), "CTField::AddField. FieldLongName[%s] is duplicated.");
  return added;
}

bool CTField::AddAttribute(std::unique_ptr<CTAttribute> attribute) {
  if (attribute == nullptr || attribute->GetShortName().empty()) {
    LogTo(log_, CLogFile::kFatal, "CTField::AddAttribute. Attribute is null or invalid");
    return false;
  }
  const std::string key = ToLower(attribute->GetShortName());
  catalog::CNamedMap<CTAttribute>& attributes = OwnChildren().attributes;
  // Only attributes are checked, so an attribute and a subfield may share a short name;
  // GetFieldProperty and GetTypeCodeAt then pick the attribute.
  const bool added = !attributes.Contains(key);
  if (!added) LogTo(log_, CLogFile::kFatal, "CTField::AddAttribute. Attribute[%s] is duplicated", key);
  // As for a subfield: it lives while its names are recorded.
  const CTAttribute& names = *attribute;
  if (added) attributes.Insert(key, std::move(attribute));
  RecordLongName(names.GetName(), names.GetShortName(), "CTField::AddAttrib. AttribLongName[%s] is duplicated.");
  return added;
}

CTField* CTField::GetField(std::string_view shortName) const {
  CTField* f = GetSubfields().Find(ToLower(shortName));
  if (f == nullptr) {
    LogTo(log_, CLogFile::kDebug, "CTField::GetField. Field [%s] was not found in %s.", shortName,
          shortName_);
  }
  return f;
}

CTAttribute* CTField::GetAttrib(std::string_view shortName) const {
  CTAttribute* a = GetAttributes().Find(ToLower(shortName));
  if (a == nullptr) {
    LogTo(log_, CLogFile::kDebug, "CTField::GetAttrib. Attrrib [%s] was not found in %s.",
          shortName, shortName_);
  }
  return a;
}

// The text is kept as written even where it has no code of its own: decimal stays decimal with
// code 0.
void CTField::SetType(std::string_view v) {
  type_ = v;
  typeCode_ = catalog::FieldTypeCodeOf(v);
}

std::string CTField::GetProperty(int kind) const {
  switch (kind) {
    case catalog::kPropName:
      return name_;
    case catalog::kPropShortName:
      return shortName_;
    case catalog::kPropDescription:
      return GetDescription();
    case catalog::kPropType:
      return type_;
    case catalog::kPropDefault:
      return GetDefault();
    case catalog::kPropTrim:
      return GetTrim();
    case catalog::kPropSyn:
      return GetSyn();
    default:
      return {};
  }
}

std::string CTField::GetFieldProperty(std::string_view path, int kind) const {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) {
    const std::string name = ToLower(path);
    // The map is searched directly because GetAttrib would log a miss for every name that turns
    // out to be a subfield.
    if (const CTAttribute* a = GetAttributes().Find(name)) return a->GetProperty(kind);
    if (const CTField* f = GetField(name)) return f->GetProperty(kind);
    return {};
  }
  const CTField* f = GetField(path.substr(0, dot));
  // Each call uses up one component: for a.b.c, field a is asked for b.c, then its subfield b for
  // c.
  return f != nullptr ? f->GetFieldProperty(path.substr(dot + 1), kind) : std::string();
}

int CTField::GetTypeCodeAt(std::string_view path) const {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) {
    const std::string name = ToLower(path);
    if (const CTAttribute* a = GetAttributes().Find(name)) return a->GetTypeCode();
    if (const CTField* f = GetField(name)) return f->GetTypeCode();
    // This is the same 0 as for a declared VARCHAR, so a caller cannot tell an unknown path from
    // one.
    return catalog::kVarchar;
  }
  const CTField* f = GetField(path.substr(0, dot));
  return f != nullptr ? f->GetTypeCodeAt(path.substr(dot + 1)) : catalog::kVarchar;
}

std::string CTField::GetShortName(const std::string& longName) const {
  const std::string* shortName = Children().longToShort.Find(longName);
  return shortName != nullptr ? *shortName : std::string();
}

bool CTField::GetShortPath(std::string& out, std::string_view longPath) const {
  const size_t dot = longPath.find('.');
  const catalog::CTextTable<std::string>& longToShort = Children().longToShort;
  if (dot == std::string_view::npos) {
    const std::string* shortName = longToShort.Find(longPath);
    if (shortName == nullptr) return false;
    out += *shortName;
    return true;
  }
  const std::string* shortName = longToShort.Find(longPath.substr(0, dot));
  if (shortName == nullptr) return false;
  // An attribute's long name is in the table too, but fails here unless a subfield shares its
  // short name.
  const CTField* sub = GetField(*shortName);
  if (sub == nullptr) return false;
  // Appended before the rest is known: with Address as ad and City as ct, Address.City gives
  // ad.ct, but an unknown second name returns false with "ad." already in out.
  out += *shortName;
  out += '.';
  return sub->GetShortPath(out, longPath.substr(dot + 1));
}
