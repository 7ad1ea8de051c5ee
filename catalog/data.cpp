#include "catalog/data.h"

#include <algorithm>

#include "catalog/ddl.h"
#include "catalog/field.h"
#include "catalog/field_types.h"
#include "catalog/text.h"
#include "catalog/xml_attributes.h"
#include "catalog/xml_base.h"
#include "foundation/log_file.h"
#include "platform/paths.h"

using catalog::LogTo;

namespace {

// Element names are a few letters long: compared in place, not by a call.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// catalog::IsName for a UTF-16 name ended by a zero unit: `upper` in ASCII
// capitals, the name's ASCII letters compared in either case.
bool IsWideName(const char16_t* name, std::string_view upper) {
  for (size_t i = 0; i < upper.size(); ++i) {
    char16_t c = name[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != static_cast<unsigned char>(upper[i])) return false;  // also at the name's end
  }
  return name[upper.size()] == 0;
}

// True when the name is ASCII and not empty: only such a name is compared
// with the parser's UTF-16 names unit by unit.
bool IsAsciiName(std::string_view name) { return !name.empty() && catalog::IsAscii(name); }

// True when the zero-ended `name` is exactly `ascii`, a name IsAsciiName holds
// for (any other never matches).
bool IsWideFormOf(const char16_t* name, std::string_view ascii, bool isAscii) {
  if (!isAscii) return false;
  for (size_t i = 0; i < ascii.size(); ++i)
    if (name[i] != static_cast<unsigned char>(ascii[i])) return false;  // also at the name's end, as names hold no zero
  return name[ascii.size()] == 0;
}

}  // namespace
using catalog::ToLower;
using platform::EqualsIgnoreCase;

CTData::CTData(CLogFile* log, CTDdl* definition)
    : log_(log),
      definition_(definition),
      factory_(&CBaseRowFactory::Instance()),
      template_(catalog::RowTemplateOf(definition->GetTemplate())) {}

CTData::~CTData() = default;

void CTData::SetRowFactory(const IRowFactory* factory) {
  factory_ = factory != nullptr ? factory : &CBaseRowFactory::Instance();
}

void CTData::SetGlobalIndex(std::string_view field, CTKey* index) {
  globalIndexField_ = field;
  globalIndex_ = index;
  hasGlobalIndex_ = index != nullptr && !field.empty();
}

void CTData::SetDropJoin(CTKey* key, std::string_view linkField) {
  if (key == nullptr || linkField.empty()) return;
  dropJoinKey_ = key;
  dropJoinLinkField_ = linkField;
}

void CTData::SetKeepJoin(CTKey* key, std::string_view linkField) {
  if (key == nullptr || linkField.empty()) return;
  keepJoinKey_ = key;
  keepJoinLinkField_ = linkField;
}

bool CTData::startElement(std::string_view localName, const IXmlAttributes& attributes) {
  // Any element inside a plain value makes it an open entry first, so that
  // the next end tag is that element's own and not taken for the value's.
  if (openSimple_ != nullptr) OpenSimpleAsEntry();
  if (catalog::IsName(localName, "ROW")) {
    StartRow(attributes.Get("type"));
    return true;
  }
  if (catalog::IsName(localName, "DATA")) return true;
  if (openRows_.empty()) {
    LogTo(log_, CLogFile::kFatal, "CTData::startElement fields outside row in %s",
          definition_->GetTableName());
    return false;
  }
  return StartField(localName, attributes);
}

void CTData::PrepareRows() {
  // The definition is complete once rows arrive: partner fields are merged in
  // before the first row.
  rowsPrepared_ = true;
  for (const auto& entry : definition_->GetFields()) {
    const CTField& field = *entry.value;
    if (!field.IsOptional()) {
      requiredFields_.push_back(CSlotField{&field, definition_->FindValueSlot(field.GetShortName())});
    }
    if (field.HasDefault() && !field.HasChildren()) {
      bool isNew = false;
      defaultFields_.push_back(CSlotField{&field, definition_->GetValueSlot(field.GetShortName(), isNew)});
    }
  }
}

void CTData::StartRow(std::string_view rowType) {
  if (!rowsPrepared_) PrepareRows();
  // Parent rows only lend their values; they are plain rows of any table.
  std::unique_ptr<CTXmlBase> row = EqualsIgnoreCase(rowType, "parent")
                                       ? CBaseRowFactory::Instance().CreateRow(
                                             catalog::RowTemplate::kPlain, owner_)
                                       : factory_->CreateRow(template_, owner_);
  row->SetDdl(definition_);
  row->SetCapacityHint(definition_->GetFieldCount(), &spareValues_);
  row->SetParentFlag(rowType);
  knownCursor_ = 0;
  if (openRows_.empty()) {
    // Defaults go to top-level rows only: a nested row inherits from its parent.
    for (const CSlotField& d : defaultFields_) row->SetSlotText(d.slot, d.field->GetDefault());
  } else {
    row->SetParent(openRows_.back().row.get());
    openRows_.back().hasNestedRows = true;
  }
  openRows_.push_back(OpenRow{std::move(row), false});
}

bool CTData::ReadValue(const CTField& definition, std::string_view xmlName,
                       const IXmlAttributes& attributes, std::string& value) const {
  if (attributes.Find(xmlName, value)) return true;
  if (definition.HasDefault()) {
    value = definition.GetDefault();
    return true;
  }
  return false;
}

CDataFieldEntry& CTData::PushField() {
  if (openFieldCount_ == openFields_.size()) {
    openFields_.emplace_back();
    openKnown_.push_back(nullptr);
    openSubfields_.push_back(nullptr);
  }
  CDataFieldEntry& entry = openFields_[openFieldCount_];
  entry.Reset();
  openKnown_[openFieldCount_] = nullptr;
  openSubfields_[openFieldCount_] = nullptr;
  ++openFieldCount_;
  return entry;
}

CTData::CKnownSubfield* CTData::FindSubfield(const CTField& parent, std::string_view name) {
  for (const auto& known : knownSubfields_)
    if (known->parent == &parent && known->name == name) return known.get();
  const std::string lower = ToLower(name);
  const CTField* field = parent.GetField(lower);
  if (field == nullptr) return nullptr;
  knownSubfields_.push_back(std::make_unique<CKnownSubfield>(CKnownSubfield{&parent, std::string(name), IsAsciiName(name), field, 0}));
  return knownSubfields_.back().get();
}

void CTData::OpenSimpleAsEntry() {
  CDataFieldEntry& entry = PushField();
  entry.SetSharedName(&openSimple_->name);
  entry.SetField(openSimple_->field);
  entry.SetText(simpleText_.View());
  openKnown_[openFieldCount_ - 1] = openSimple_;
  openSimple_ = nullptr;
}

CTData::CKnownField* CTData::FindKnownField(std::string_view name) {
  if (CKnownField* const* known = knownFields_.Find(name)) return *known;
  const std::string lower = ToLower(name);
  // GetField for a name the definition lacks, for its entry in the log.
  const CTField* field = definition_->GetFields().Find(lower);
  if (field == nullptr) field = definition_->GetField(lower);
  if (field == nullptr) {
    LogTo(log_, CLogFile::kError, "CTData::FieldStarted field[%s] is not in ddl[%s].", lower,
          definition_->GetTableName());
    return nullptr;
  }
  // The definition is complete once rows arrive, so what is read off it here
  // stays right for every later row; rows name at most its fields.
  if (knownOrder_.empty()) {
    knownFields_.reserve(definition_->GetFields().size());
    knownOrder_.reserve(definition_->GetFields().size());
  }
  CKnownField& known = knownStore_.emplace_back();
  known.name = name;
  known.asciiName = IsAsciiName(name);
  known.field = field;
  known.trimMode = field->GetTrimMode();
  known.order = knownOrder_.size();
  known.plain = !field->HasChildren() && !field->HasSyn() && !field->IsList();
  knownFields_.TryAdd(known.name, &known);
  knownOrder_.push_back(&known);
  return &known;
}

CTextSink* CTData::StartNextPlainField(const char16_t* name) {
  // What startElement does for the next known plain field of a row: no
  // element is open inside the row, and the name is one that reached
  // StartField before, so it is neither "ROW" nor "DATA".
  if (openSimple_ != nullptr || openFieldCount_ != 0 || openRows_.empty() || knownCursor_ >= knownOrder_.size())
    return nullptr;
  CKnownField& known = *knownOrder_[knownCursor_];
  if (!known.plain) return nullptr;
  if (!IsWideFormOf(name, known.name, known.asciiName)) return nullptr;
  knownCursor_ = known.order + 1;
  openSimple_ = &known;
  simpleText_.Clear();
  return &simpleText_;
}

bool CTData::StartField(std::string_view name, const IXmlAttributes& attributes) {
  const CDataFieldEntry* top = openFieldCount_ > 0 ? &openFields_[openFieldCount_ - 1] : nullptr;
  if (top == nullptr) {
    CKnownField* known = nullptr;
    if (knownCursor_ < knownOrder_.size() && SameName(knownOrder_[knownCursor_]->name, name)) {
      known = knownOrder_[knownCursor_];
    } else {
      known = FindKnownField(name);
      if (known == nullptr) return false;
    }
    knownCursor_ = known->order + 1;
    if (known->plain) {
      openSimple_ = known;
      simpleText_.Clear();
      return true;
    }
    return OpenField(*known->field, known, nullptr, name, attributes);
  }
  // Subfields are looked up once per parent field and element name.
  CKnownSubfield* sub = FindSubfield(*top->GetField(), name);
  if (sub == nullptr) {
    LogTo(log_, CLogFile::kError, "CTData::FieldStarted subfield[%s] is not in field %s of ddl[%s].",
          ToLower(name), top->GetName(), definition_->GetTableName());
    return false;
  }
  return OpenField(*sub->field, nullptr, sub, name, attributes);
}

bool CTData::StartKnownField(const char16_t* name, const IXmlAttributes& attributes, bool& ok) {
  // What startElement does for these elements: no plain value is open, the
  // row is, and the names are ones that reached StartField before, so they
  // are neither "ROW" nor "DATA".
  if (openSimple_ != nullptr || openRows_.empty()) return false;
  if (openFieldCount_ == 0) {
    if (knownCursor_ >= knownOrder_.size()) return false;
    CKnownField& known = *knownOrder_[knownCursor_];
    if (known.plain || !IsWideFormOf(name, known.name, known.asciiName)) return false;
    knownCursor_ = known.order + 1;
    ok = OpenField(*known.field, &known, nullptr, known.name, attributes);
    return true;
  }
  const CTField* parent = openFields_[openFieldCount_ - 1].GetField();
  for (const auto& sub : knownSubfields_) {
    if (sub->parent == parent && IsWideFormOf(name, sub->name, sub->asciiName)) {
      ok = OpenField(*sub->field, nullptr, sub.get(), sub->name, attributes);
      return true;
    }
  }
  return false;
}

bool CTData::OpenField(const CTField& field, CKnownField* known, CKnownSubfield* sub, std::string_view name,
                       const IXmlAttributes& attributes) {
  const CDataFieldEntry* top = openFieldCount_ > 0 ? &openFields_[openFieldCount_ - 1] : nullptr;
  const CTField* definition = &field;
  const bool structured = definition->HasChildren() || (top != nullptr && top->GetDataField() != nullptr);
  std::string synText;
  if (definition->HasSyn() && !ReadValue(*definition, definition->GetSyn(), attributes, synText)) {
    LogTo(log_, CLogFile::kFatal, "CTData::FieldStarted field[%s] does not have value in %s",
          definition->GetShortName(), definition_->GetTableName());
    return false;
  }
  CDataFieldEntry& entry = PushField();
  // The records' names are the element's as written, and stay put.
  if (known != nullptr) {
    entry.SetSharedName(&known->name);
  } else if (sub != nullptr) {
    entry.SetSharedName(&sub->name);
  } else {
    entry.SetName(name);
  }
  entry.SetField(definition);
  openKnown_[openFieldCount_ - 1] = known;
  openSubfields_[openFieldCount_ - 1] = sub;
  if (structured) {
    // Built in place, in the table's arena: no value object of its own until
    // it is attached.
    CDField& value = entry.StartDataField(arena_);
    value.SetFieldDef(definition);
    if (definition->HasSyn()) value.SetValue(synText);
    for (const auto& a : definition->GetAttributes()) {
      const CTAttribute& attribute = *a.value;
      std::string text;
      if (attributes.Find(attribute.GetShortName(), text)) {
        value.SetAttribute(attribute.GetShortName(), text);
      } else if (attribute.HasDefault()) {
        value.SetAttribute(attribute.GetShortName(), attribute.GetDefault());
      } else {
        LogTo(log_, CLogFile::kFatal,
              "CTData::FieldStarted attribute[%s] of field [%s] does not have value in %s",
              attribute.GetShortName(), definition->GetShortName(), definition_->GetTableName());
        entry.Reset();
        --openFieldCount_;
        return false;
      }
    }
  }
  if (!synText.empty()) entry.AppendText(synText);
  return true;
}

bool CTData::characters(std::string_view text) {
  if (openSimple_ != nullptr) {
    simpleText_.Append(text);
    return true;
  }
  if (openFieldCount_ == 0) return true;
  CDataFieldEntry& top = openFields_[openFieldCount_ - 1];
  // A syn field takes its value from an attribute; its element text is ignored.
  if (top.GetField()->HasSyn()) return true;
  top.AppendText(text);
  return true;
}

CTData::End CTData::EndOf(std::string_view localName) {
  if (catalog::IsName(localName, "ROW")) return End::kRow;
  return catalog::IsName(localName, "DATA") ? End::kData : End::kField;
}

CTData::End CTData::EndOf(const char16_t* localName) {
  if (IsWideName(localName, "ROW")) return End::kRow;
  return IsWideName(localName, "DATA") ? End::kData : End::kField;
}

bool CTData::EndElement(End end) {
  switch (end) {
    case End::kRow:
      return EndRow();
    case End::kData:
      // The table is kept; the buffers its rows shared are not.
      spareValues_.Clear();
      definition_->FinishRows();
      if (log_ != nullptr && log_->GetLevel() <= CLogFile::kDebug) LogTable();
      return true;
    case End::kField:
      break;
  }
  return EndField();
}

bool CTData::EndPlainField() {
  CKnownField& known = *openSimple_;
  openSimple_ = nullptr;
  if (openRows_.empty()) {
    LogTo(log_, CLogFile::kFatal, "There are not active row in %s", definition_->GetTableName());
    return false;
  }
  if (known.slot < 0) {
    bool isNew = false;
    known.slot = definition_->GetValueSlot(known.name, isNew);
  }
  // Most fields are not trimmed: their text goes as it is, without a call.
  const std::string_view text = simpleText_.View();
  openRows_.back().row->SetSlotText(
      known.slot, known.trimMode == catalog::kTrimNone ? text : catalog::TrimByMode(text, known.trimMode));
  return true;
}

bool CTData::EndField() {
  if (openSimple_ != nullptr) return EndPlainField();
  if (openFieldCount_ == 0) return true;
  CDataFieldEntry& entry = openFields_[openFieldCount_ - 1];
  CKnownField* known = openKnown_[openFieldCount_ - 1];
  CKnownSubfield* sub = openSubfields_[openFieldCount_ - 1];
  const CTField& definition = *entry.GetField();
  bool result = true;
  if (definition.IsList()) {
    if (entry.GetDataField() != nullptr) {
      result = VerifyRequiredSubFields(definition, *entry.GetDataField());
    } else {
      LogTo(log_, CLogFile::kFatal, "%s The %s field in row [%d] does not have any subfields in %s",
            "CTData::endElement", definition.GetShortName(), rowCounter_, definition_->GetTableName());
      result = false;
    }
  }
  // The entry stays in place (its buffers are reused) but is no longer open.
  --openFieldCount_;
  const std::string_view text = entry.GetTrimmedText(definition.GetTrimMode());
  if (openRows_.empty()) {
    LogTo(log_, CLogFile::kFatal, "There are not active row in %s", definition_->GetTableName());
    entry.Reset();
    return false;
  }
  CTXmlBase& row = *openRows_.back().row;
  if (entry.GetDataField() != nullptr) {
    entry.GetDataField()->SetValue(text);
    CDataFieldEntry* parent = openFieldCount_ > 0 ? &openFields_[openFieldCount_ - 1] : nullptr;
    if (parent != nullptr && parent->GetDataField() != nullptr) {
      // Room for as many values as the most that rows of this table gave so far.
      CDField& into = *parent->GetDataField();
      const size_t count = entry.MoveDataFieldInto(into, sub != nullptr ? std::max<size_t>(sub->most, 1) : 2);
      if (sub != nullptr) sub->most = std::max(sub->most, count);
    } else {
      row.SetDataField(entry.GetName(), entry.TakeDataField(arena_));
    }
  } else if (known != nullptr) {
    if (known->slot < 0) {
      bool isNew = false;
      known->slot = definition_->GetValueSlot(entry.GetName(), isNew);
    }
    row.SetSlotText(known->slot, text);
  } else {
    row.SetValue(entry.GetName(), text);
  }
  return result;
}

bool CTData::EndRow() {
  if (openRows_.empty()) {
    LogTo(log_, CLogFile::kFatal, "CTData:endElement. Not well formed row.");
    return false;
  }
  OpenRow open = std::move(openRows_.back());
  openRows_.pop_back();
  CTXmlBase* row = open.row.get();
  if (row->IsParentRow()) {
    if (arena_ != nullptr) row->MoveValuesTo(*arena_, &spareValues_);
    definition_->AddParentRow(std::move(open.row));
    return true;
  }
  ++rowCounter_;
  if (!VerifyRequiredFieldsInRow(*row)) {
    Discard(std::move(open));
    return false;
  }
  if (keepJoinKey_ != nullptr) {
    if (const CTXmlBase* partner = keepJoinKey_->Find(row->GetValueView(keepJoinLinkField_))) {
      row->MergeFrom(partner);
    }
  }
  if (dropJoinKey_ != nullptr) {
    const CTXmlBase* partner = dropJoinKey_->Find(row->GetValueView(dropJoinLinkField_));
    if (partner == nullptr) {
      // Not offered in this country: the row does not exist here.
      Discard(std::move(open));
      return true;
    }
    row->SetDdl(definition_);
    row->MergeFrom(partner);
  }
  row->SetDdl(definition_);
  // Complete: its values move into the table's arena before anything keeps
  // views of them.
  if (arena_ != nullptr) row->MoveValuesTo(*arena_, &spareValues_);
  AppendRow(std::move(open.row));
  if (!AddRowToIndex(row)) return false;
  row->OnLoaded();
  return true;
}

void CTData::AppendRow(std::unique_ptr<CTXmlBase> row) {
  rows_.push_back(row.get());
  ownedRows_.push_back(std::move(row));
}

void CTData::Discard(OpenRow open) {
  // Rows read inside this one point to it as their parent; keep it for them.
  if (open.hasNestedRows) retainedRows_.push_back(std::move(open.row));
}

bool CTData::VerifyRequiredFieldsInRow(const CTXmlBase& row) {
  bool ok = true;
  for (CSlotField& required : requiredFields_) {
    if (required.slot < 0) required.slot = definition_->FindValueSlot(required.field->GetShortName());
    // The row's own slot answers most rows; structured values and parent rows
    // go through the full presence test.
    if (row.GetSlotText(required.slot).has_value()) continue;
    if (!row.HasField(required.field->GetShortName())) {
      LogTo(log_, CLogFile::kFatal, "%s Row [%d] does not have field [%s] in %s db.",
            "CTData:VerifyRequiredFieldsInRow", rowCounter_, required.field->GetShortName(),
            definition_->GetTableName());
      ok = false;
    }
  }
  return ok;
}

bool CTData::VerifyRequiredSubFields(const CTField& definition, const CDField& value) const {
  if (!definition.IsList()) return true;
  bool ok = true;
  for (const auto& entry : definition.GetSubfields()) {
    const CTField& sub = *entry.value;
    if (sub.IsOptional()) continue;
    if (!value.HasSubField(sub.GetShortName())) {
      LogTo(log_, CLogFile::kFatal, "%s Field %s in row [%d] does not have subfield [%s] in %s db.",
            "CTData:VerifyRequiredSubFields", definition.GetShortName(), rowCounter_,
            sub.GetShortName(), definition_->GetTableName());
      ok = false;
    }
  }
  return ok;
}

bool CTData::AddRowToIndex(CTXmlBase* row) {
  // The key fields are resolved once for the table; one without a slot yet
  // is resolved again until a row stored a value under it.
  if (keyFields_.empty()) {
    keyFields_.push_back(definition_->Resolve(globalIndexField_));
    for (const auto& entry : definition_->GetKeys()) keyFields_.push_back(definition_->Resolve(entry.value->GetKeyField()));
  }
  // The global index's field only when there is a global index: a table
  // without one names no field, which no row ever stores.
  for (size_t k = hasGlobalIndex_ ? 0 : 1; k < keyFields_.size(); ++k)
    if (keyFields_[k].slot < 0) keyFields_[k] = definition_->Resolve(keyFields_[k].name);
  if (hasGlobalIndex_) {
    if (!globalIndex_->InsertAs(row, row->GetValueView(keyFields_[0]))) {
      LogTo(log_, CLogFile::kError,
            "CTData::AddRowToIndex Error global index duplicated Table=%s, Index=%s , value=%s",
            definition_->GetTableName(), globalIndex_->GetName(),
            row->GetValue(globalIndex_->GetKeyField()));
      return false;
    }
  }
  size_t i = 1;
  for (const auto& entry : definition_->GetKeys()) {
    CTKey& key = *entry.value;
    if (!key.InsertAs(row, row->GetValueView(keyFields_[i++]))) {
      LogTo(log_, CLogFile::kError,
            "CTData::AddRowToIndex Error index duplicated Table=%s, Index=%s row=%d, value=%s",
            definition_->GetTableName(), key.GetName(), key.GetCount() + 1,
            row->GetValue(key.GetKeyField()));
      return false;
    }
  }
  return true;
}

void CTData::LogTable() const {
  log_->Log(CLogFile::kDebug, "Loggin data for %s", definition_->GetTableName());
  log_->Log(CLogFile::kDebug, "Number of rows=%d, Number of elements in list=%d", rowCounter_,
            static_cast<int>(rows_.size()));
  int number = 0;
  for (const CTXmlBase* row : rows_) {
    log_->Log(CLogFile::kDebug, " Row[%d] List of simple elements", ++number);
    for (int slot = 0; slot < definition_->GetValueSlotCount(); ++slot) {
      if (const auto text = row->GetSlotText(slot)) {
        log_->Log(CLogFile::kDebug, " [%s]=%s", definition_->GetValueSlotName(slot), *text);
      }
    }
    if (const auto* fields = row->GetDataFieldMap()) {
      for (const auto& field : *fields) LogDataField(field.Name(), *field.value);
    }
  }
}

void CTData::LogDataField(std::string_view name, const CDField& value) const {
  log_->Log(CLogFile::kDebug, "  Begin->[%s]=%s", name, value.GetValue());
  for (const auto& [attribute, text] : value.GetAttributeMap()) {
    if (text.empty()) {
      log_->Log(CLogFile::kDebug, "   Error valor desconocido");
    } else {
      log_->Log(CLogFile::kDebug, "   %s.[%s]=%s", name, attribute, text);
    }
  }
  if (const auto* subfields = value.GetSubFieldMap()) {
    for (const auto& list : *subfields) {
      log_->Log(CLogFile::kDebug, "  List of fields %s", list.name);
      for (const CDField& sub : list.values) LogDataField(list.name, sub);
    }
  }
  log_->Log(CLogFile::kDebug, "  End->[%s]", name);
}
