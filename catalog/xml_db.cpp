/*
 * Loads one catalog table by passing the parser's events to the section that is open: the
 * definition within DDL, the rows within DATA. DDL has to come first, since the rows need its
 * slots and fields. Partner tables add their fields when DATA opens, before a row is read. A
 * problem in a handler sets abort_, which ParseFile turns into a failed load, and LoadDbFile then
 * takes the rows back out of the global index. The lookups at the end pass to the definition or
 * the data and give null or zero when there is none.
 */
#include "catalog/xml_db.h"



#include "catalog/grammar_cache.h"
#include "catalog/sax_file_reader.h"
#include "catalog/text.h"
#include "catalog/xml_attributes.h"
#include "catalog/xml_exception.h"
#include "foundation/log_file.h"
#include "foundation/xml_support.h"
#include "platform/paths.h"

using catalog::LogTo;

CTXmlDb::CTXmlDb(CLogFile* log) : log_(log) {}

CTXmlDb::~CTXmlDb() = default;

void CTXmlDb::SetGlobalIndexField(std::string_view name) {
  globalIndexField_ = name;
  // A name made only of blanks switches the global index off; the name itself is stored untrimmed.
  hasGlobalIndexField_ = !catalog::TrimRight(name).empty();
}

bool CTXmlDb::LoadWithNls(const std::string& path, CTXmlDb* nlsPartner) {
  // Has to be set before the parse, because StartData reads it when the DATA section opens.
  nlsPartner_ = nlsPartner;
  const bool ok = LoadDbFile(path);
  // The partner is deleted after this load; keep no pointer to it.
  nlsPartner_ = nullptr;
  return ok;
}

bool CTXmlDb::LoadDbFile(const std::string& path) {
  const bool loaded = ParseFile(path);
  grammars_ = nullptr;  // they belong to one load
  // Rows may have entered the shared index before the failure. Leaving them would let lookups
  // there reach rows of a table that did not load.
  if (!loaded) RemoveRowsFromGlobalIndex();
  return loaded;
}

void CTXmlDb::RemoveRowsFromGlobalIndex() {
  // Without an index field or an index, StartData never connected the rows to one, so there is
  // nothing to take out.
  if (!hasGlobalIndexField_ || globalIndex_ == nullptr || data_ == nullptr) return;
  for (const CTXmlBase* row : data_->GetRows()) globalIndex_->RemoveRow(row, globalIndexField_);
}

bool CTXmlDb::ParseFile(const std::string& path) {
  LogTo(log_, CLogFile::kInfo, "Starting CTXmlDb::LoadDbFile [%s]", path);
  if (!foundation::XmlPlatformInit()) {
    LogTo(log_, CLogFile::kFatal, "XMLException in CTXmlDb::LoadDbFile:%S ",
          "the XML platform could not be initialised");
    return false;
  }
  platform::FileStatus status;
  realPath_ = platform::ResolvePath(path, status, grammars_ != nullptr ? &grammars_->GetFolders() : nullptr);
  // The handlers only ever set this flag, so it is cleared before each parse.
  abort_ = false;
  const CSaxFileResult parsed =
      ParseCatalogFile(realPath_, grammarRoot_, CatalogFileKind::kTable, *this, grammars_, &status);
  switch (parsed.outcome) {
    // Completed means only that the parser got through the file. A handler may still have refused
    // something, which the return value below takes from abort_.
    case CSaxFileResult::kCompleted:
      break;
    case CSaxFileResult::kFirstStepFailed:
      LogTo(log_, CLogFile::kError, "CTXmlDb::LoadDbFile parseFirst failed.File %s", path);
      return false;
    case CSaxFileResult::kNotRegularFile:
      LogTo(log_, CLogFile::kError, "CTXmlDb::LoadDbFile %s is not a regular file.", path);
      return false;
    case CSaxFileResult::kParseException:
      LogTo(log_, CLogFile::kFatal, "CTXmlDb::LoadDbFile :%S in line:%d, column:%d", parsed.message,
            parsed.line, parsed.column);
      return false;
    case CSaxFileResult::kXmlException:
      LogTo(log_, CLogFile::kFatal, "XMLException in CTXmlDb::LoadDbFile:%S ", parsed.message);
      return false;
    case CSaxFileResult::kOtherException:
      LogTo(log_, CLogFile::kFatal, "Error in CTXmlDb::LoadDbFile");
      return false;
  }
  // Skipped when the load has already failed, so the missing definition is not reported on top of
  // the real reason.
  if (!abort_ && definition_ == nullptr) {
    // A table without a definition has no primary key and no rows to offer.
    Abort(foundation::Format("CTXmlDb::LoadDbFile table [%s] has no DDL section. File %s", name_,
                             path));
  }
  return !abort_;
}

void CTXmlDb::Abort(std::string_view reason) {
  LogTo(log_, CLogFile::kFatal, reason);
  abort_ = true;
}

void CTXmlDb::OnRefused(Stop kind, const std::string& reason) {
  if (kind == Stop::kRefusedInput) {
    Abort("CTXmlDb::LoadDbFile " + reason);
  } else {
    abort_ = true;
    LogTo(log_, CLogFile::kFatal, "CTXmlDb::LoadDbFile %s in table [%s]", reason, name_);
  }
}

void CTXmlDb::OnParserMessage(int severity, const std::string& message, long line, long column) {
  LogTo(log_, severity, "%S, line=%d, column=%d", message, line, column);
  // Relies on the log levels rising with severity: warnings are logged and the load goes on,
  // errors and anything above fail it.
  if (severity >= CLogFile::kError) abort_ = true;
}

void CTXmlDb::startElement(std::string_view localName, const IXmlAttributes& attributes) {
  // The open section gets every element, whatever its name. TABLE, DDL and DATA are recognised
  // only between sections.
  switch (section_) {
    case Section::kDdl:
      if (!definition_->startElement(localName, attributes)) abort_ = true;
      return;
    case Section::kData:
      if (data_ != nullptr && !data_->startElement(localName, attributes)) abort_ = true;
      return;
    case Section::kNone:
      break;
  }
  if (catalog::IsName(localName, "TABLE")) {
    // Name and template are only kept here and handed over when DDL opens, so TABLE has to come
    // before it.
    name_ = attributes.Get("name");
    template_ = attributes.Get("template");
  } else if (catalog::IsName(localName, "DDL")) {
    if (definition_ != nullptr) {
      // The rows read so far point into the first definition.
      Abort(foundation::Format("CTXmlDb::startElement table [%s] has a second DDL section.", name_));
      return;
    }
    section_ = Section::kDdl;
    definition_ = std::make_unique<CTDdl>(log_);
    // The definition is fully set up before it sees its own DDL tag. Rows later draw their storage
    // from this arena through it.
    definition_->SetArena(&arena_);
    definition_->SetTemplate(template_);
    definition_->SetTableName(name_);
    if (!definition_->startElement(localName, attributes)) abort_ = true;
  } else if (catalog::IsName(localName, "DATA")) {
    StartData(attributes);
  }
}

void CTXmlDb::StartData(const IXmlAttributes& attributes) {
  if (definition_ == nullptr) {
    Abort(foundation::Format("CTXmlDb::startElement DATA before DDL in table [%s].", name_));
    // The section stays closed, so the elements inside this DATA are not passed on as rows.
    return;
  }
  section_ = Section::kData;
  // A further DATA section adds to the same object, so the set-up and the partners' fields are
  // applied once.
  if (data_ == nullptr) {
    data_ = std::make_unique<CTData>(log_, definition_.get());
    data_->SetOwner(owner_);
    data_->SetRowFactory(rowFactory_);
    data_->SetArena(&arena_);
    if (hasGlobalIndexField_ && globalIndex_ != nullptr) {
      data_->SetGlobalIndex(globalIndexField_, globalIndex_);
    }
    if (nlsPartner_ != nullptr) {
      // The partner's fields must be in the definition before rows are merged, since a copied
      // structured value is bound to the field found there.
      if (!AddNlsFields2dll(nlsPartner_)) abort_ = true;
      data_->SetDropJoin(nlsPartner_->GetPrimaryKey(), nlsPartner_->GetLinkField());
    }
    if (subPartner_ != nullptr) {
      if (!AddNlsFields2dll(subPartner_)) abort_ = true;
      // Key and link field are passed alike in both cases; IsIntersect decides only which kind of
      // join is set.
      if (subPartner_->IsIntersect()) {
        data_->SetDropJoin(subPartner_->GetPrimaryKey(), subPartner_->GetLinkField());
      } else {
        data_->SetKeepJoin(subPartner_->GetPrimaryKey(), subPartner_->GetLinkField());
      }
    }
  }
  if (!data_->startElement("DATA", attributes)) abort_ = true;
}

void CTXmlDb::endElement(std::string_view localName) {
  bool closes = false;
  switch (section_) {
    case Section::kDdl:
      // The definition handles its end tag first, because CloseSection then checks it for a
      // primary key.
      if (!definition_->endElement(localName)) abort_ = true;
      closes = catalog::IsName(localName, "DDL");
      break;
    case Section::kData:
      EndInData(CTData::EndOf(localName));
      return;
    case Section::kNone:
      break;
  }
  if (closes) CloseSection();
}

void CTXmlDb::EndInData(CTData::End end) {
  if (data_ != nullptr && !data_->EndElement(end)) abort_ = true;
  if (end == CTData::End::kData) CloseSection();
}

// Runs at the end of DDL and of DATA. A table without a primary key therefore already fails when
// its DDL closes, before a row is read.
void CTXmlDb::CloseSection() {
  section_ = Section::kNone;
  if (definition_ == nullptr || !definition_->HasPrimaryKey()) {
    Abort("CTXmlDb::endElement DDl does not have primary key.");
  }
}

// The result tells whether the element was taken here, not whether it went well: a known field
// that fails returns true and sets abort_.
bool CTXmlDb::StartElementByWideName(const char16_t* name, const IXmlAttributes& attributes) {
  bool ok = true;
  if (!InDataSection() || !data_->StartKnownField(name, attributes, ok)) return false;
  if (!ok) abort_ = true;
  return true;
}

bool CTXmlDb::EndElementByWideName(const char16_t* name) {
  // The data section's end tags need only to be told apart: the definition's
  // read their names.
  if (section_ != Section::kData) return false;
  if (data_ != nullptr && data_->HasOpenPlainField()) {
    // Only a plain value's element can end then: no section or row.
    if (!data_->EndPlainField()) abort_ = true;
    return true;
  }
  EndInData(CTData::EndOf(name));
  return true;
}

void CTXmlDb::characters(std::string_view text) {
  // Text outside the DATA section is dropped.
  if (InDataSection()) data_->characters(text);
}

CTextSink* CTXmlDb::GetCharacterSink() { return InDataSection() ? data_->GetCharacterSink() : nullptr; }

CTextSink* CTXmlDb::StartSinkElement(const char16_t* name) {
  return InDataSection() ? data_->StartNextPlainField(name) : nullptr;
}

// A null partner is an error, but a partner without a definition simply has nothing to add. If
// both tables declare a field, this table's own stays; a different type there only logs a warning.
bool CTXmlDb::AddNlsFields2dll(CTXmlDb* partner) {
  if (partner == nullptr) {
    LogTo(log_, CLogFile::kError, "CTXmlDb::AddNlsField2dll CTXmlDb source is null.");
    return false;
  }
  const CTDdl* source = partner->GetDdl();
  if (source == nullptr || definition_ == nullptr) return true;
  for (const auto& entry : source->GetFields()) {
    const CTField& field = *entry.value;
    if (const CTField* own = definition_->GetField(field.GetShortName())) {
      if (own->GetType() != field.GetType()) {
        LogTo(log_, CLogFile::kWarning,
              "CTXmlDb::AddNlsFields2dll Nls field and common field are not of same type. "
              "Table=%s,Field=%s,NlsType=%s,CommonType=%s",
              name_, own->GetShortName(), field.GetType(), own->GetType());
      }
      continue;
    }
    // The field is copied, so the definition does not depend on the partner, which is deleted
    // later. A refused field ends the loop, and StartData then fails the load.
    if (!definition_->AddField(std::make_unique<CTField>(field))) return false;
  }
  return true;
}

const CRowList* CTXmlDb::GetRows() const { return data_ != nullptr ? &data_->GetRows() : nullptr; }

CTKey* CTXmlDb::GetPrimaryKey() const {
  return definition_ != nullptr ? definition_->GetPrimaryKey() : nullptr;
}

bool CTXmlDb::HasForeignKeys() const {
  return definition_ != nullptr && definition_->HasForeignKeys();
}

const std::vector<std::unique_ptr<CTFKey>>* CTXmlDb::GetForeignKeys() const {
  return definition_ != nullptr ? &definition_->GetForeignKeys() : nullptr;
}

CTKey* CTXmlDb::GetKey(std::string_view name) const {
  return definition_ != nullptr ? definition_->GetKey(name) : nullptr;
}

const CFieldRef* CTXmlDb::ResolveFields(const std::string_view* names, size_t count) {
  // The cache key is the address of the array, not its contents. Callers must pass an array that
  // stays in place and unchanged, such as a static one; another array reusing the address with the
  // same count would get the old fields.
  auto& fields = resolvedFields_[names];
  if (fields.size() != count) {
    fields.clear();
    fields.reserve(count);
    for (size_t i = 0; i < count; ++i)
      fields.push_back(definition_ != nullptr ? definition_->Resolve(names[i]) : CFieldRef{names[i]});
  }
  return fields.data();
}

int CTXmlDb::FindByKey(std::string_view keyName, std::string_view value, CRowList& out) const {
  // Cleared before the key is looked up, so an unknown key gives 0 and an empty list, not the rows
  // of an earlier call.
  out.clear();
  const CTKey* key = GetKey(keyName);
  return key != nullptr ? key->FindAll(value, out) : 0;
}
