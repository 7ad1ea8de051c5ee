// The one place that talks to Xerces directly: platform start-up, UTF-8
// transcoding, safe DOM parsing with a problem sink, and writing documents.
// No Xerces exception leaves these functions.
#pragma once

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

/// The deepest nesting of elements a document may have. No file of the
/// program comes near it; a deeper one is refused as a whole.
inline constexpr std::size_t kMaxXmlNestingDepth = 256;

/// The problem reported for a document whose `element` goes past the limit.
std::string NestingLimitMessage(std::string_view element);

/// Initialises Xerces once per process; later calls only answer. False when the
/// platform cannot be initialised (the caller logs its own message).
bool XmlPlatformInit();

/// A UTF-8 text as an XMLCh string, owned for the lifetime of the object.
class XmlText {
 public:
  explicit XmlText(std::string_view utf8);
  const XMLCh* get() const { return text_.c_str(); }
  operator const XMLCh*() const { return text_.c_str(); }  // NOLINT: used in Xerces calls

 private:
  std::u16string text_;
};

/// An XMLCh string as UTF-8; null gives the empty text.
std::string ToUtf8(const XMLCh* text);

/// Releases a DOM document (or anything with release()).
struct XmlReleaser {
  template <class T>
  void operator()(T* p) const {
    if (p != nullptr) p->release();
  }
};
using XmlDocument = std::unique_ptr<xercesc::DOMDocument, XmlReleaser>;

/// Receives what the parser reports: severity 3 warning, 4 error, 5 fatal error.
class IXmlProblemSink {
 public:
  virtual ~IXmlProblemSink() = default;
  virtual void OnXmlProblem(int severity, const std::string& message, long line,
                            long column) = 0;
};

struct XmlParseOptions {
  enum class Validation { Never, WhenGrammarNamed, Always };
  Validation validation = Validation::WhenGrammarNamed;
  /// A grammar the document names is looked for only in this folder (by its
  /// base name, ignoring case); empty refuses every external resource.
  std::string grammarFolder;
  /// When set, this schema is loaded as the grammar and the document's own
  /// schema hints are ignored.
  std::string grammarFile;
  /// Keep white space in element-only content (false drops it).
  bool keepIgnorableWhitespace = false;
};

/// Parses a file (a real path) or a UTF-8 buffer safely: no document type
/// declarations, no external entities, a limit on entity expansion, no
/// element nested deeper than kMaxXmlNestingDepth (a fatal error naming the
/// element, and no document). Problems go
/// to `sink`; the document is returned even when problems were reported (the
/// caller decides by what its sink saw), and null when none could be built or
/// an exception ended the parse (reported to the sink as a fatal error).
XmlDocument ParseXmlFile(const std::string& realPath, const XmlParseOptions& options,
                         IXmlProblemSink& sink);
XmlDocument ParseXmlBuffer(std::string_view bytes, const std::string& bufferId,
                           const XmlParseOptions& options, IXmlProblemSink& sink);

/// Serialises a node as UTF-8, pretty printed (unless some element holds text
/// beside elements: indenting would change that text), with `newLine` line
/// ends and an XML declaration for documents. False (with a reason) on a DOM or
/// serialisation error.
bool SerializeXml(const xercesc::DOMNode* node, std::string& out, std::string* error = nullptr,
                  std::string_view newLine = "\r\n", bool prettyPrint = true);

/// Serialises a document and writes it over `realPath` atomically: the old file
/// stays intact unless the whole new one was written.
bool SaveXmlFile(const xercesc::DOMDocument* doc, const std::string& realPath,
                 std::string* error = nullptr);

/// Attribute of an element as UTF-8; empty when missing.
std::string GetAttribute(const xercesc::DOMElement* element, std::string_view name);
bool HasAttribute(const xercesc::DOMElement* element, std::string_view name);
void SetAttribute(xercesc::DOMElement* element, std::string_view name, std::string_view value);
/// The element's tag name as UTF-8.
std::string TagName(const xercesc::DOMElement* element);

// Building documents. DOM calls that can throw (a name that is not an XML name,
// a node of another document, a cycle) are answered with false or null and a
// reason instead.

/// A new document of the "Core" implementation with no namespace and no
/// document type whose root element is `rootName`; null for an invalid name.
XmlDocument CreateXmlDocument(std::string_view rootName, std::string* error = nullptr);

/// Creates an element of `parent`'s document and appends it as the last child
/// of `parent` (an element or a document); null for a null parent or a DOM error.
xercesc::DOMElement* AppendNewElement(xercesc::DOMNode* parent, std::string_view name,
                                      std::string* error = nullptr);

/// Appends `child` to `parent`; false for a null argument or a DOM error.
bool AppendXmlChild(xercesc::DOMNode* parent, xercesc::DOMNode* child,
                    std::string* error = nullptr);

/// Sets an attribute; false for a null element or a DOM error (an invalid name).
bool TrySetAttribute(xercesc::DOMElement* element, std::string_view name, std::string_view value,
                     std::string* error = nullptr);

/// A deep copy of `element` owned by `document` and attached to no parent; null
/// for a null argument or a DOM error.
xercesc::DOMElement* ImportXmlElement(xercesc::DOMDocument* document,
                                      const xercesc::DOMElement* element,
                                      std::string* error = nullptr);

}  // namespace foundation
