#include "catalog/xml_db.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <filesystem>

#include "catalog/text.h"
#include "catalog/xml_attributes.h"
#include "catalog/xml_exception.h"
#include "foundation/log_file.h"
#include "foundation/xml_support.h"
#include "platform/paths.h"

using catalog::LogTo;
using namespace xercesc;

namespace {

// Entity expansion stays bounded even though document types are refused.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

// Element names and character data arrive for every field of every row, so
// they are transcoded into one reused buffer with a plain loop instead of a
// converter object per call. Unpaired surrogates become U+FFFD.
class CUtf8Buffer {
 public:
  std::string_view Assign(const XMLCh* text, XMLSize_t length) {
    // A UTF-16 unit never takes more than three bytes.
    if (bytes_.size() < 3 * length) bytes_.resize(3 * length);
    char* out = bytes_.data();
    XMLSize_t i = 0;
    while (i < length && text[i] < 0x80) {  // catalog text is mostly ASCII
      out[i] = static_cast<char>(text[i]);
      ++i;
    }
    size_t n = i;
    for (; i < length; ++i) {
      char32_t c = text[i];
      if (c < 0x80) {
        out[n++] = static_cast<char>(c);
        continue;
      }
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
        ++i;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = 0xFFFD;
      }
      if (c < 0x800) {
        out[n++] = static_cast<char>(0xC0 | (c >> 6));
      } else if (c < 0x10000) {
        out[n++] = static_cast<char>(0xE0 | (c >> 12));
        out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      } else {
        out[n++] = static_cast<char>(0xF0 | (c >> 18));
        out[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      }
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return std::string_view(out, n);
  }

 private:
  std::vector<char> bytes_;
};

// The parser's attribute list, read in place.
class CSaxAttributes : public IXmlAttributes {
 public:
  explicit CSaxAttributes(const Attributes& attributes) : attributes_(attributes) {}
  size_t GetCount() const override { return attributes_.getLength(); }
  std::string GetName(size_t index) const override {
    return foundation::ToUtf8(attributes_.getQName(index));
  }
  std::string GetValueAt(size_t index) const override {
    return foundation::ToUtf8(attributes_.getValue(index));
  }
  bool Find(std::string_view name, std::string& value) const override {
    if (attributes_.getLength() == 0) return false;
    foundation::XmlText n(name);
    const int index = attributes_.getIndex(n.get());
    if (index < 0) return false;
    value = foundation::ToUtf8(attributes_.getValue(static_cast<XMLSize_t>(index)));
    return true;
  }

 private:
  const Attributes& attributes_;
};

bool IsGrammarResource(XMLResourceIdentifier::ResourceIdentifierType type) {
  return type == XMLResourceIdentifier::SchemaGrammar ||
         type == XMLResourceIdentifier::SchemaImport ||
         type == XMLResourceIdentifier::SchemaInclude ||
         type == XMLResourceIdentifier::SchemaRedefine;
}

// True when `path` lies in `root` or below it (both normalised).
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the trailing "" of a root written with "/"
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

// The parser's handler for one table file: forwards every event to the table
// in UTF-8, refuses document types and any resource but a grammar below the
// catalog folder, and stops every exception here so that none unwinds through
// the parser.
class CTXmlDb::CReader : public DefaultHandler, public XMLEntityResolver {
 public:
  explicit CReader(CTXmlDb& table) : table_(table) {}

  void startElement(const XMLCh* const /*uri*/, const XMLCh* const localName,
                    const XMLCh* const /*qName*/, const Attributes& attributes) override {
    if (table_.IsAborted()) return;
    Guard([&] {
      CSaxAttributes adapter(attributes);
      table_.startElement(name_.Assign(localName, XMLString::stringLen(localName)), adapter);
    });
  }

  void endElement(const XMLCh* const /*uri*/, const XMLCh* const localName,
                  const XMLCh* const /*qName*/) override {
    if (table_.IsAborted()) return;
    Guard([&] {
      table_.endElement(name_.Assign(localName, XMLString::stringLen(localName)));
    });
  }

  void characters(const XMLCh* const chars, const XMLSize_t length) override {
    if (table_.IsAborted() || !table_.InDataSection()) return;
    Guard([&] {
      table_.characters(text_.Assign(chars, length));
    });
  }

  void ignorableWhitespace(const XMLCh* const /*chars*/, const XMLSize_t /*length*/) override {}

  void startDTD(const XMLCh* const /*name*/, const XMLCh* const /*publicId*/,
                const XMLCh* const /*systemId*/) override {
    Guard([&] {
      table_.Abort(foundation::Format(
          "CTXmlDb::LoadDbFile document type declarations are not accepted. File %s",
          table_.realPath_));
    });
  }

  void warning(const SAXParseException& e) override { Report(CLogFile::kWarning, e); }
  void error(const SAXParseException& e) override { Report(CLogFile::kError, e); }
  void fatalError(const SAXParseException& e) override { Report(CLogFile::kFatal, e); }

  InputSource* resolveEntity(XMLResourceIdentifier* resource) override {
    InputSource* source = nullptr;
    Guard([&] {
      if (resource == nullptr) return;
      if (!IsGrammarResource(resource->getResourceIdentifierType())) {
        table_.Abort(foundation::Format("CTXmlDb::LoadDbFile external entity [%s] refused. File %s",
                                        foundation::ToUtf8(resource->getSystemId()),
                                        table_.realPath_));
        return;
      }
      const std::string location = foundation::ToUtf8(resource->getSchemaLocation());
      const std::string path =
          table_.ResolveGrammar(location, foundation::ToUtf8(resource->getBaseURI()));
      if (path.empty()) {
        table_.Abort(foundation::Format(
            "CTXmlDb::LoadDbFile grammar [%s] is not a file below the catalog folder. File %s",
            location, table_.realPath_));
        return;
      }
      foundation::XmlText p(path);
      source = new LocalFileInputSource(p.get());
    });
    return source;
  }

 private:
  void Report(int severity, const SAXParseException& e) {
    Guard([&] {
      table_.OnParserMessage(severity, foundation::ToUtf8(e.getMessage()),
                             static_cast<long>(e.getLineNumber()),
                             static_cast<long>(e.getColumnNumber()));
    });
  }

  // Runs one event; whatever it throws fails the table instead of unwinding
  // through the parser.
  template <class F>
  void Guard(F&& event) {
    try {
      event();
    } catch (const CTXmlException& e) {
      AbortSafely("CTXmlDb::LoadDbFile %s in table [%s]", e.GetMessage());
    } catch (const std::exception& e) {
      AbortSafely("CTXmlDb::LoadDbFile error %s in table [%s]", e.what());
    } catch (...) {
      AbortSafely("CTXmlDb::LoadDbFile error %s in table [%s]", "unexpected exception");
    }
  }

  void AbortSafely(std::string_view format, std::string_view what) noexcept {
    table_.abort_ = true;
    try {
      LogTo(table_.log_, CLogFile::kFatal, format, what, table_.name_);
    } catch (...) {
    }
  }

  CTXmlDb& table_;
  CUtf8Buffer name_;
  CUtf8Buffer text_;
};

CTXmlDb::CTXmlDb(CLogFile* log) : log_(log) {}

CTXmlDb::~CTXmlDb() = default;

void CTXmlDb::SetGlobalIndexField(std::string_view name) {
  globalIndexField_ = name;
  hasGlobalIndexField_ = !catalog::TrimRight(name).empty();
}

bool CTXmlDb::LoadWithNls(const std::string& path, CTXmlDb* nlsPartner) {
  nlsPartner_ = nlsPartner;
  const bool ok = LoadDbFile(path);
  // The partner is deleted after this load; keep no pointer to it.
  nlsPartner_ = nullptr;
  return ok;
}

bool CTXmlDb::LoadDbFile(const std::string& path) {
  LogTo(log_, CLogFile::kInfo, "Starting CTXmlDb::LoadDbFile [%s]", path);
  if (!foundation::XmlPlatformInit()) {
    LogTo(log_, CLogFile::kFatal, "XMLException in CTXmlDb::LoadDbFile:%S ",
          "the XML platform could not be initialised");
    return false;
  }
  realPath_ = platform::ResolvePath(path);
  abort_ = false;
  try {
    CReader handler(*this);
    SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    foundation::XmlText systemId(realPath_);
    LocalFileInputSource source(systemId.get());
    XMLPScanToken token;
    // Declared last, so it goes first: the parser still refers to the source
    // and the token until it is destroyed.
    SAX2XMLReaderImpl reader;
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader.setFeature(XMLUni::fgXercesSchema, true);
    reader.setFeature(XMLUni::fgXercesSchemaFullChecking, false);
    reader.setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    reader.setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader.setFeature(XMLUni::fgXercesDynamic, false);
    reader.setFeature(XMLUni::fgXercesValidationErrorAsFatal, true);
    reader.setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader.setProperty(XMLUni::fgXercesSecurityManager, &security);
    reader.setContentHandler(&handler);
    reader.setErrorHandler(&handler);
    reader.setLexicalHandler(&handler);
    reader.setXMLEntityResolver(&handler);

    bool more = reader.parseFirst(source, token);
    if (!more) {
      LogTo(log_, CLogFile::kError, "CTXmlDb::LoadDbFile parseFirst failed.File %s", path);
      return false;
    }
    while (more && !abort_) {
      if (reader.getErrorCount() != 0) break;
      more = reader.parseNext(token);
    }
    if (more) reader.parseReset(token);
  } catch (const SAXParseException& e) {
    LogTo(log_, CLogFile::kFatal, "CTXmlDb::LoadDbFile :%S in line:%d, column:%d",
          foundation::ToUtf8(e.getMessage()), static_cast<long>(e.getLineNumber()),
          static_cast<long>(e.getColumnNumber()));
    return false;
  } catch (const XMLException& e) {
    LogTo(log_, CLogFile::kFatal, "XMLException in CTXmlDb::LoadDbFile:%S ",
          foundation::ToUtf8(e.getMessage()));
    return false;
  } catch (const OutOfMemoryException&) {
    LogTo(log_, CLogFile::kFatal, "XMLException in CTXmlDb::LoadDbFile:%S ", "out of memory");
    return false;
  } catch (...) {
    LogTo(log_, CLogFile::kFatal, "Error in CTXmlDb::LoadDbFile");
    return false;
  }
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

void CTXmlDb::OnParserMessage(int severity, const std::string& message, long line, long column) {
  LogTo(log_, severity, "%S, line=%d, column=%d", message, line, column);
  if (severity >= CLogFile::kError) abort_ = true;
}

void CTXmlDb::startElement(std::string_view localName, const IXmlAttributes& attributes) {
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
    return;
  }
  section_ = Section::kData;
  if (data_ == nullptr) {
    data_ = std::make_unique<CTData>(log_, definition_.get());
    data_->SetOwner(owner_);
    data_->SetRowFactory(rowFactory_);
    if (hasGlobalIndexField_ && globalIndex_ != nullptr) {
      data_->SetGlobalIndex(globalIndexField_, globalIndex_);
    }
    if (nlsPartner_ != nullptr) {
      if (!AddNlsFields2dll(nlsPartner_)) abort_ = true;
      data_->SetDropJoin(nlsPartner_->GetPrimaryKey(), nlsPartner_->GetLinkField());
    }
    if (subPartner_ != nullptr) {
      if (!AddNlsFields2dll(subPartner_)) abort_ = true;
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
      if (!definition_->endElement(localName)) abort_ = true;
      closes = catalog::IsName(localName, "DDL");
      break;
    case Section::kData:
      if (data_ != nullptr && !data_->endElement(localName)) abort_ = true;
      closes = catalog::IsName(localName, "DATA");
      break;
    case Section::kNone:
      break;
  }
  if (!closes) return;
  section_ = Section::kNone;
  if (definition_ == nullptr || !definition_->HasPrimaryKey()) {
    Abort("CTXmlDb::endElement DDl does not have primary key.");
  }
}

void CTXmlDb::characters(std::string_view text) {
  if (InDataSection()) data_->characters(text);
}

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
    if (!definition_->AddField(std::make_unique<CTField>(field))) return false;
  }
  return true;
}

std::string CTXmlDb::ResolveGrammar(const std::string& location, const std::string& baseUri) const {
  namespace fs = std::filesystem;
  if (location.empty()) return {};
  // Only relative references: no scheme, no drive, no absolute path.
  if (location.find(':') != std::string::npos || location.front() == '/' ||
      location.front() == '\\') {
    return {};
  }
  std::string base = baseUri;
  if (base.rfind("file://", 0) == 0) base.erase(0, 7);
  if (base.empty() || base.find("://") != std::string::npos) base = realPath_;
  const std::string folder = platform::DirectoryOf(base);
  const std::string root = grammarRoot_.empty() ? platform::DirectoryOf(realPath_)
                                                : platform::ResolvePath(grammarRoot_);
  const std::string candidate = platform::ResolvePath(folder + "/" + location);
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(candidate, ec);
  if (ec) return {};
  const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
  if (ec || !IsBelow(canonical, canonicalRoot) || !platform::FileExists(canonical.string())) {
    return {};
  }
  return canonical.string();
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

int CTXmlDb::FindByKey(std::string_view keyName, std::string_view value, CRowList& out) const {
  out.clear();
  const CTKey* key = GetKey(keyName);
  return key != nullptr ? key->FindAll(value, out) : 0;
}
