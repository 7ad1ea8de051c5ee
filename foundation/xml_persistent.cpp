/*
 * Carries documents between disk and a subclass. Loading asks GetSchemaFile, parses with
 * validation and calls Read; saving calls CreateDocument and Write, then writes the result to
 * disk. Most helpers report failure by logging it and raising the shared flag error_, which Parse
 * and SaveFile test before they go on. Nothing in these methods lowers the flag, so one failure
 * stops later loads and saves of the object unless a subclass calls SetErrorFlag. Elements kept by
 * BufferElement while reading come back through the Restore methods while writing, by way of the
 * shared store.
 */
#include "xml_persistent.h"

#include "foundation/log_file.h"
#include "foundation/status_codes.h"
#include "foundation/xml_persist_elements.h"
#include "platform/numbers.h"
#include "platform/paths.h"

using namespace xercesc;

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Tilde, backslash, r, backslash, n, tilde: no control character, so the text
// survives attribute-value normalisation.
constexpr std::string_view kLineBreakMarker = "~\\r\\n~";
constexpr const char* kValueAttribute = "V";

// One pass from left to right; inserted text is not searched again. `what` must not be empty, or
// the search would stay at the same place forever. For "a\r\nb" the match is at 1, so "a" and the
// replacement are appended and the search goes on from 3.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    out.append(with);
    from = at + what.size();
  }
  // Adds the rest after the last match, which is the whole text when nothing matched.
  out.append(text, from);
  return out;
}

}  // namespace

IXMLPersistent::IXMLPersistent(IDocServices* document, CLogFile* log, int version,
                               CPreservedElements* preserved)
    : IXMLLoadReport(document, log), preserved_(preserved), version_(version) {
  if (!foundation::XmlPlatformInit()) {
    Log(5, "IXMLPersistent::IXMLPersistent. Couldn't get initialize XML Platform (DDL)");
    error_ = true;
  }
}

// The document goes before the platform could; the platform is never
// terminated here, other objects still use it.
IXMLPersistent::~IXMLPersistent() = default;

void IXMLPersistent::Log(int level, std::string_view text) {
  if (GetLog() != nullptr) GetLog()->Log(level, text);
}

void IXMLPersistent::Log(int level, std::string_view format, const std::string& arg) {
  if (GetLog() != nullptr) GetLog()->Log(level, format, arg);
}

// The parser calls this during ParseXmlFile and ParseXmlBuffer, which get this object as their
// sink. Milder problems are only logged; from kError up the flag is raised, with or without a log,
// and the caller sees it once the parse returns.
void IXMLPersistent::OnXmlProblem(int severity, const std::string& message, long line,
                                  long column) {
  if (GetLog() != nullptr)
    GetLog()->Log(severity, "IXMLPersistent %S, line=%d, column=%d", message, line, column);
  if (severity >= CLogFile::kError) error_ = true;
}

// ---------------------------------------------------------------------------
// Documents

void IXMLPersistent::Parse(const std::string& file) {
  // Asked for before the flag is tested, because an unknown version shows itself by raising the
  // flag. The test below thus covers that case and any earlier error, and the file is not touched.
  const std::string schema = GetSchemaFile();
  if (error_) return;
  document_.reset();
  // The program's own schema for the version is the grammar; hints in the file
  // cannot point the parser elsewhere.
  const std::string realSchema = platform::ResolvePath(schema);
  foundation::XmlParseOptions options;
  options.validation = foundation::XmlParseOptions::Validation::Always;
  options.grammarFile = realSchema;
  options.grammarFolder = platform::DirectoryOf(realSchema);
  // Parsed into a local, so that document_ stays null unless the whole parse succeeds.
  foundation::XmlDocument doc =
      foundation::ParseXmlFile(platform::ResolvePath(file), options, *this);
  if (doc == nullptr || doc->getDocumentElement() == nullptr) error_ = true;
  // Also true when the parser delivered a document but reported an error through OnXmlProblem, as
  // for a well-formed file that breaks its schema.
  if (error_) {
    Log(5, "IXMLPersistent::Parse. Couldn't parse file [%s]", file);
    SetErrorKind(kWrongVersion);
    return;
  }
  document_ = std::move(doc);
}

int IXMLPersistent::Load(const std::string& file) {
  Parse(file);
  if (error_) return status::kNotParsed;
  Read();
  // Read has no result of its own: what it could not restore shows only in the recorded kind. The
  // kind is not reset here, and the error flag is not looked at again after Read.
  return GetErrorKind() != kNoLoadError ? status::kLoadedWithMissing : status::kLoaded;
}

int IXMLPersistent::SaveFile(const std::string& file) {
  if (error_) return status::kSaveFailed;
  // Replaces the document held so far, so nodes obtained from a parsed one must not be used after
  // this point; Write has to take its content from elsewhere.
  document_ = CreateDocument();
  DOMElement* root = document_ != nullptr ? document_->getDocumentElement() : nullptr;
  if (root == nullptr) {
    error_ = true;
    Log(5, "IXMLPersistent::SaveFile. Couldn't save file [%s]", file);
    return status::kSaveFailed;
  }
  Write(root);
  // Write answers nothing, so a failed helper call inside it is noticed only here, before anything
  // reaches the disk.
  if (error_) return status::kSaveFailed;
  std::string reason;
  if (!foundation::SaveXmlFile(document_.get(), platform::ResolvePath(file), &reason)) {
    Log(5, "IXMLPersistent::SaveFile. Couldn't save file [%s]", file);
    Log(4, "IXMLPersistent::SaveFile. %s", reason);
    return status::kSaveFailed;
  }
  return status::kSaved;
}

std::string IXMLPersistent::ChooseSchemaFile(const std::string& appDirectory,
                                             std::span<const foundation::SchemaVersion> table) {
  // The version must match a row exactly. With the Extended Topology table, 112 gives the
  // directory followed by "Settings\\etpver112.xsd", while 113 finds nothing.
  const std::string_view file = foundation::FindSchemaFile(table, version_);
  if (file.empty()) {
    SetErrorKind(kWrongVersion);
    error_ = true;
    // This text is not a path; the caller must go by the error flag, as Parse does.
    return std::string(foundation::kNoSchemaValidator);
  }
  // The two parts are joined as they are, so appDirectory has to end with a separator.
  return appDirectory + std::string(file);
}

foundation::XmlDocument IXMLPersistent::CreateDocumentWithRoot(std::string_view rootName) {
  return foundation::CreateXmlDocument(rootName);
}

// ---------------------------------------------------------------------------
// Buffers and preserved elements

std::string IXMLPersistent::ElementToString(const DOMNode* node) {
  if (node == nullptr) return {};
  std::string text;
  std::string reason;
  // Not indented: the text is put back as it was read.
  if (!foundation::SerializeXml(node, text, &reason, kCrLf, false)) {
    // A failed serialisation does not raise the error flag. BufferElement then stores an empty
    // text, which a later restore treats like nothing kept.
    Log(4, "IXMLPersistent::ElementToString. %s", reason);
    return {};
  }
  return text;
}

DOMElement* IXMLPersistent::ImportElementFromBuffer(DOMDocument* document,
                                                    const std::string& text) {
  // An empty text means that nothing was kept and is no error, so the flag stays as it is.
  if (text.empty() || error_) return nullptr;
  // The texts are the program's own (ElementToString): UTF-8, never validated.
  foundation::XmlParseOptions options;
  options.validation = foundation::XmlParseOptions::Validation::Never;
  // Together with the unindented output of ElementToString this keeps the white space between
  // elements as it was read.
  options.keepIgnorableWhitespace = true;
  foundation::XmlDocument fragment =
      foundation::ParseXmlBuffer(text, "bufferData", options, *this);
  DOMElement* imported = nullptr;
  std::string reason;
  // The fragment is released when this method returns, so its root is copied into the target
  // document rather than handed out.
  if (!error_ && fragment != nullptr)
    imported = foundation::ImportXmlElement(document, fragment->getDocumentElement(), &reason);
  if (imported == nullptr) {
    Log(5, "IXMLPersistent::ImportElementFromBuffer. Couldn't parse element buffered");
    error_ = true;
  }
  return imported;
}

// A null element is stored as an empty text and so displaces an earlier one of that name.
void IXMLPersistent::BufferElement(const DOMElement* element, const std::string& name) {
  if (name.empty() || preserved_ == nullptr) return;
  preserved_->Set(name, ElementToString(element));
}

std::string IXMLPersistent::GetBufferedElement(const std::string& name) const {
  return preserved_ != nullptr ? preserved_->Get(name) : std::string();
}

// Shared body of the three Restore methods. `attribute` and `value` must be both null or both set,
// since `value` is dereferenced whenever `attribute` is given. True means restored; after false,
// `out` tells whether an element was created and the error flag whether something failed.
bool IXMLPersistent::RestoreOrCreate(DOMDocument* document, DOMElement* parent,
                                     DOMElement*& out, const std::string& name,
                                     bool createIfMissing, const std::string* attribute,
                                     const std::string* value) {
  out = nullptr;
  DOMElement* restored = ImportElementFromBuffer(document, GetBufferedElement(name));
  if (restored != nullptr) {
    std::string reason;
    if (foundation::AppendXmlChild(parent, restored, &reason)) {
      out = restored;
      return true;
    }
    // The kept element was readable but could not be attached. No empty element is created in its
    // place, and `out` stays null.
    Log(4, "IXMLPersistent::SaveElement. Couldn't save element");
    error_ = true;
    return false;
  }
  if (!createIfMissing) return false;
  out = CreateElement(parent, name);
  // Only a newly created element gets the attribute; a restored one keeps the values it was read
  // with.
  if (out != nullptr && attribute != nullptr) SetAttribute(out, *attribute, *value);
  return false;
}

bool IXMLPersistent::RestoreBufferedElement(DOMDocument* document, DOMElement* parent,
                                            DOMElement*& out, const std::string& name,
                                            bool createIfMissing) {
  return RestoreOrCreate(document, parent, out, name, createIfMissing, nullptr, nullptr);
}

bool IXMLPersistent::RestoreBufferedValueElement(DOMDocument* document, DOMElement* parent,
                                                 DOMElement*& out, const std::string& name,
                                                 const std::string& value,
                                                 bool createIfMissing) {
  const std::string attribute = kValueAttribute;
  return RestoreOrCreate(document, parent, out, name, createIfMissing, &attribute, &value);
}

bool IXMLPersistent::RestoreBufferedAttributeElement(DOMDocument* document, DOMElement* parent,
                                                     DOMElement*& out, const std::string& name,
                                                     const std::string& attribute,
                                                     const std::string& value,
                                                     bool createIfMissing) {
  return RestoreOrCreate(document, parent, out, name, createIfMissing, &attribute, &value);
}

// ---------------------------------------------------------------------------
// Elements and attributes

std::string IXMLPersistent::LoadAttribute(const DOMElement* element, const std::string& name) {
  // Tested first because an attribute that is present but empty also reads as an empty string, and
  // that case should not be logged.
  if (!foundation::HasAttribute(element, name)) {
    Log(4, "IXMLPersistent::LoadAttribute. Couldn't get attribute [%s]", name);
    return {};
  }
  return foundation::GetAttribute(element, name);
}

std::string IXMLPersistent::LoadValue(const DOMElement* element) {
  return LoadAttribute(element, kValueAttribute);
}

void IXMLPersistent::SetAttribute(DOMElement* element, const std::string& name,
                                  const std::string& value) {
  if (element == nullptr) return;
  std::string reason;
  if (!foundation::TrySetAttribute(element, name, value, &reason)) {
    Log(4, "IXMLPersistent::SetAttribute. Couldn't set attribute [%s]", name);
    error_ = true;
  }
}

DOMElement* IXMLPersistent::CreateElement(DOMElement* parent, const std::string& name) {
  std::string reason;
  DOMElement* element = foundation::AppendNewElement(parent, name, &reason);
  if (element == nullptr) {
    Log(4, "IXMLPersistent::CreateElement. Couldn't create element [%s]", name);
    error_ = true;
  }
  return element;
}

DOMElement* IXMLPersistent::CreateValueElement(DOMElement* parent, const std::string& name,
                                               const std::string& value) {
  return CreateAttributeElement(parent, name, kValueAttribute, value);
}

DOMElement* IXMLPersistent::CreateAttributeElement(DOMElement* parent, const std::string& name,
                                                   const std::string& attribute,
                                                   const std::string& value) {
  DOMElement* element = CreateElement(parent, name);
  // The element may be null here: SetAttribute ignores it, and CreateElement has already logged
  // the failure and raised the flag.
  SetAttribute(element, attribute, value);
  return element;
}

DOMNode* IXMLPersistent::SaveElement(DOMNode* parent, DOMNode* child) {
  std::string reason;
  if (!foundation::AppendXmlChild(parent, child, &reason)) {
    Log(4, "IXMLPersistent::SaveElement. Couldn't save element");
    error_ = true;
  }
  // The child is answered even when it was not attached, so callers must consult the error flag.
  return child;
}

DOMElement* IXMLPersistent::GetFirstElement(const DOMElement* parent, const std::string& name) {
  if (parent == nullptr) return nullptr;
  foundation::XmlText tag(name);
  // The list belongs to the document and must not be deleted. It holds descendants only, not
  // `parent` itself, and nothing but elements, which makes the cast below valid.
  DOMNodeList* found = parent->getElementsByTagName(tag.get());
  return found != nullptr && found->getLength() > 0 ? static_cast<DOMElement*>(found->item(0))
                                                    : nullptr;
}

// ---------------------------------------------------------------------------
// Texts

std::string IXMLPersistent::EncodeLineBreaks(std::string_view text) {
  // Only the pair CR LF is replaced; a lone CR or LF stays. A text of "a", CR LF, "b" grows from 4
  // to 8 characters.
  return ReplaceAll(text, kCrLf, kLineBreakMarker);
}

std::string IXMLPersistent::DecodeLineBreaks(std::string_view text) {
  return ReplaceAll(text, kLineBreakMarker, kCrLf);
}

// The result matches the version numbers of the schema tables: "3.0" gives 30 and "1.1.2" gives
// 112. Since dots are simply dropped, "3.10" and "31.0" both give 310.
int IXMLPersistent::ParseVersion(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (char c : text)
    if (c != '.') digits += c;
  return platform::ParseInt(digits);
}
