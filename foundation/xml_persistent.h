// The base of every XML document class (".top" documents, Extended Topology
// files and their transfer buffers): parses a file against the schema of its
// format version and hands it to the subclass to read, has the subclass build a
// new document and writes it, and offers the element and attribute helpers the
// readers and writers use. No Xerces exception leaves this class.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/xml_load_report.h"
#include "foundation/xml_persist_schemas.h"
#include "foundation/xml_support.h"

class CPreservedElements;

class IXMLPersistent : public IXMLLoadReport, private foundation::IXmlProblemSink {
 public:
  /// `version` is the format version the object reads or writes. `preserved` is
  /// the file manager's store of preserved elements (may be null: nothing is
  /// kept or restored). Pointers must outlive the object. When the XML platform
  /// cannot be initialised the error flag is set and the object does nothing.
  IXMLPersistent(IDocServices* document, CLogFile* log, int version,
                 CPreservedElements* preserved = nullptr);
  ~IXMLPersistent() override;

  /// Parses `file` (a program path) against the schema of the version and reads
  /// it: status::kLoaded, status::kLoadedWithMissing when the read recorded a
  /// load-error kind, status::kNotParsed when the file was not parsed (missing,
  /// not well formed, not valid, unknown version; kind 1 recorded).
  int Load(const std::string& file) override;
  /// Builds a new document and writes it over `file` (a program path) through a
  /// temporary file: status::kSaved, or status::kSaveFailed with the old file
  /// untouched when building or writing failed.
  int SaveFile(const std::string& file) override;

  /// Parses `file` with validation into the current document. On any failure
  /// the error flag is set, kind 1 recorded and the current document is null.
  void Parse(const std::string& file);

  /// True once a parse error, a failed element operation, a failed buffer or a
  /// failed platform start was met. Parse, SaveFile and ImportElementFromBuffer
  /// do nothing while it is set.
  bool HasError() const { return error_; }
  int GetVersion() const { return version_; }
  /// The version a reader found in the file; 0 until a reader stores one.
  int GetFileVersion() const { return fileVersion_; }
  void SetFileVersion(int version) { fileVersion_ = version; }
  /// The document last parsed or built; null before either, and after a
  /// failed parse. Owned by the object.
  xercesc::DOMDocument* GetXmlDocument() const { return document_.get(); }

  // Buffers and preserved elements. Texts are UTF-8 XML without declaration.

  /// The node as XML text, not indented, no XML declaration for an element;
  /// empty for a null node.
  std::string ElementToString(const xercesc::DOMNode* node);
  /// Parses an XML fragment (no validation) and answers a copy of its root
  /// element owned by `document` and attached to nothing; null for an empty
  /// text, while the error flag is set, or when the text does not parse (then
  /// the error flag is set).
  xercesc::DOMElement* ImportElementFromBuffer(xercesc::DOMDocument* document,
                                               const std::string& text);
  /// Keeps the element's text under `name` in the preserved elements, replacing
  /// an earlier one; nothing for an empty name.
  void BufferElement(const xercesc::DOMElement* element, const std::string& name);
  /// The text kept under `name`; empty when none.
  std::string GetBufferedElement(const std::string& name) const;
  /// Appends the element kept under `name` to `parent` and answers true with
  /// `out` set to it. When nothing is kept (or it does not parse): with
  /// `createIfMissing` an empty element of that name is appended into `out`,
  /// otherwise `out` is null; the answer is false either way.
  bool RestoreBufferedElement(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                              xercesc::DOMElement*& out, const std::string& name,
                              bool createIfMissing);
  /// The same; an element created for want of a kept one carries "V" = value.
  bool RestoreBufferedValueElement(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                                   xercesc::DOMElement*& out, const std::string& name,
                                   const std::string& value, bool createIfMissing);
  /// The same; an element created for want of a kept one carries attribute = value.
  bool RestoreBufferedAttributeElement(xercesc::DOMDocument* document,
                                       xercesc::DOMElement* parent, xercesc::DOMElement*& out,
                                       const std::string& name, const std::string& attribute,
                                       const std::string& value, bool createIfMissing);

  // Elements and attributes.

  /// The attribute's value; empty, with a level-4 log entry, when the element
  /// lacks it (a missing attribute is read as empty, not as a failed load).
  std::string LoadAttribute(const xercesc::DOMElement* element, const std::string& name);
  /// LoadAttribute of "V", the attribute of every value element.
  std::string LoadValue(const xercesc::DOMElement* element);
  /// Sets the attribute; nothing for a null element. An invalid name is logged
  /// and sets the error flag.
  void SetAttribute(xercesc::DOMElement* element, const std::string& name,
                    const std::string& value);
  /// A new element appended as the last child of `parent`; null, logged and
  /// with the error flag set, for a null parent or an invalid name, so that a
  /// half-built document is never saved.
  xercesc::DOMElement* CreateElement(xercesc::DOMElement* parent, const std::string& name);
  /// CreateElement with "V" = value.
  xercesc::DOMElement* CreateValueElement(xercesc::DOMElement* parent, const std::string& name,
                                          const std::string& value);
  /// CreateElement with attribute = value.
  xercesc::DOMElement* CreateAttributeElement(xercesc::DOMElement* parent,
                                              const std::string& name,
                                              const std::string& attribute,
                                              const std::string& value);
  /// Appends `child` to `parent` and answers `child`; a failure (another
  /// document's node, a cycle, a null argument) is logged and sets the error flag.
  xercesc::DOMNode* SaveElement(xercesc::DOMNode* parent, xercesc::DOMNode* child);
  /// The first descendant of `parent` (any depth, document order) with that tag
  /// name; null when none or for a null parent.
  static xercesc::DOMElement* GetFirstElement(const xercesc::DOMElement* parent,
                                              const std::string& name);

  // Texts.

  /// Every CR LF replaced by the six characters "~\r\n~" (tilde, backslash, r,
  /// backslash, n, tilde), so multi-line texts survive an attribute.
  static std::string EncodeLineBreaks(std::string_view text);
  /// Every such marker replaced by CR LF.
  static std::string DecodeLineBreaks(std::string_view text);
  /// The text without its dots read as a decimal number with atoi semantics:
  /// "3.1.0.5" gives 3105; text without leading digits gives 0.
  static int ParseVersion(std::string_view text);

 protected:
  /// The schema of the stored version as a program path. For a version the
  /// class does not know: record kind 1, set the error flag, answer any text.
  virtual std::string GetSchemaFile() = 0;
  /// Fills a new document below `root`; sets the error flag when that fails.
  virtual void Write(xercesc::DOMElement* root) = 0;
  /// Reads the current document; records kinds 3 and 4 for what it cannot
  /// restore.
  virtual void Read() = 0;
  /// A new document with the format's root element, no namespace and no
  /// document type (CreateDocumentWithRoot); null when it cannot be made.
  virtual foundation::XmlDocument CreateDocument() = 0;

  /// The Extended Topology reader clears and sets the flag per connection.
  void SetErrorFlag(bool error) { error_ = error; }
  /// GetSchemaFile for classes with a version table: the application directory
  /// followed by the version's schema, or, for a version missing from the
  /// table, kind 1 recorded, the error flag set and kNoSchemaValidator.
  std::string ChooseSchemaFile(const std::string& appDirectory,
                               std::span<const foundation::SchemaVersion> table);
  /// A document with no namespace and no document type whose root is `rootName`.
  static foundation::XmlDocument CreateDocumentWithRoot(std::string_view rootName);

 private:
  void OnXmlProblem(int severity, const std::string& message, long line, long column) override;
  bool RestoreOrCreate(xercesc::DOMDocument* document, xercesc::DOMElement* parent,
                       xercesc::DOMElement*& out, const std::string& name, bool createIfMissing,
                       const std::string* attribute, const std::string* value);
  void Log(int level, std::string_view text);
  void Log(int level, std::string_view format, const std::string& arg);

  CPreservedElements* preserved_;
  bool error_ = false;
  const int version_;
  int fileVersion_ = 0;
  foundation::XmlDocument document_;
};
