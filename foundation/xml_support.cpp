/*
 * Turns XML files and buffers into DOM trees and DOM trees back into UTF-8 bytes, using Xerces.
 * Both parse entry points wrap their input and hand it to one shared routine, which configures a
 * parser, attaches an error adapter, a grammar resolver and a depth filter, and then cleans up the
 * white space of the result. Process-wide state is the once-only start-up of Xerces, which must
 * have succeeded before any text conversion, parse or serialisation. Text crosses between UTF-8
 * and the Xerces string type through one small class and one function. The building helpers at the
 * end run their DOM calls through a common guard that turns exceptions into a reason.
 */
#include "xml_support.h"

#include <xercesc/dom/DOMLSParserFilter.hpp>
#include <xercesc/dom/DOMLSResourceResolver.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <mutex>

#include "platform/atomic_file.h"
#include "platform/paths.h"

using namespace xercesc;

namespace foundation {
namespace {

// Entity expansion is bounded even though document types are refused.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

// Both are touched only by XmlPlatformInit. The flag is written inside the once-call and read
// after it, so threads that arrive together see the finished value.
std::once_flag g_initOnce;
bool g_initOk = false;

// Static storage, because the input source built on it does not adopt the buffer and reads it
// after resolveResource has returned.
const XMLByte kEmpty[] = "";

// Grammars are taken only from the program's own folder.
class FolderResolver : public DOMLSResourceResolver {
 public:
  explicit FolderResolver(std::string folder) : folder_(std::move(folder)) {}
  DOMLSInput* resolveResource(const XMLCh* /*resourceType*/, const XMLCh* /*namespaceUri*/,
                              const XMLCh* /*publicId*/, const XMLCh* systemId,
                              const XMLCh* /*baseURI*/) override {
    // Each path returns an input, not null: on null the parser would go and open the system id
    // itself. The parser owns what is returned, and the `true` given to the wrapper makes it
    // delete the inner source too.
    if (!folder_.empty() && systemId != nullptr) {
      // Only the last part of the system id counts, so "../other/Menu.xsd" is looked up as
      // "Menu.xsd" in the folder.
      const std::string name = platform::BaseName(ToUtf8(systemId));
      const std::string path = platform::ResolvePath(folder_ + "/" + name);
      if (!name.empty() && platform::FileExists(path)) {
        XmlText p(path);
        return new Wrapper4InputSource(new LocalFileInputSource(p.get()), true);
      }
    }
    // An empty input: the reference fails as unreadable, never reaches elsewhere.
    return new Wrapper4InputSource(
        new MemBufInputSource(kEmpty, 0, systemId != nullptr ? systemId : u"", false), true);
  }

 private:
  std::string folder_;
};

// Translates Xerces error callbacks into calls on the caller's sink. It holds a reference, so the
// sink has to outlive the parse.
class SinkAdapter : public DOMErrorHandler {
 public:
  explicit SinkAdapter(IXmlProblemSink& sink) : sink_(sink) {}
  bool handleError(const DOMError& e) override {
    // Fatal is the starting value, so whatever is neither a warning nor an error is reported as 5.
    int severity = 5;
    if (e.getSeverity() == DOMError::DOM_SEVERITY_WARNING) severity = 3;
    else if (e.getSeverity() == DOMError::DOM_SEVERITY_ERROR) severity = 4;
    // A report without a location is passed on with line and column 0.
    const DOMLocator* where = e.getLocation();
    sink_.OnXmlProblem(severity, ToUtf8(e.getMessage()),
                       where != nullptr ? static_cast<long>(where->getLineNumber()) : 0,
                       where != nullptr ? static_cast<long>(where->getColumnNumber()) : 0);
    return true;  // go on, so that every problem is reported
  }

 private:
  IXmlProblemSink& sink_;
};

// Null and empty text count as blank. Only the four white space characters of XML are accepted, so
// a no-break space is content.
bool IsBlank(const XMLCh* text) {
  for (; text != nullptr && *text != 0; ++text)
    if (*text != u' ' && *text != u'\t' && *text != u'\n' && *text != u'\r') return false;
  return true;
}

DOMNode* FirstElementChild(const DOMNode* node) {
  DOMNode* c = node->getFirstChild();
  while (c != nullptr && c->getNodeType() != DOMNode::ELEMENT_NODE) c = c->getNextSibling();
  return c;
}

DOMNode* NextElementSibling(const DOMNode* node) {
  DOMNode* c = node->getNextSibling();
  while (c != nullptr && c->getNodeType() != DOMNode::ELEMENT_NODE) c = c->getNextSibling();
  return c;
}

// Drops the blank text children of a node that also has element children.
void StripBlankTextChildren(DOMNode* node) {
  // A node without element children keeps its text: the blank in <a> </a> may be the value itself.
  if (FirstElementChild(node) == nullptr) return;
  for (DOMNode* c = node->getFirstChild(); c != nullptr;) {
    // The next sibling is fetched first, because `c` may be released below and could not be asked
    // afterwards.
    DOMNode* next = c->getNextSibling();
    // CDATA sections have a node type of their own and stay, even when blank.
    if (c->getNodeType() == DOMNode::TEXT_NODE && IsBlank(c->getNodeValue()))
      node->removeChild(c)->release();
    c = next;
  }
}

// Visits `root` and every element below it in document order until `visit`
// answers true. The walk follows the tree's own links, so no depth can
// exhaust the stack.
template <class Node, class Visit>
void WalkElements(Node* root, Visit&& visit) {
  // Example: root r holds a and c, and a holds b. The order is r, a, b; b has neither child nor
  // sibling, so the walk climbs to a and steps to c; from c it climbs to r and ends.
  for (Node* node = root; node != nullptr;) {
    if (visit(node)) return;
    // Children are looked up after the visit, so `visit` may remove text nodes below the current
    // node. It must not remove the node itself, whose links are still needed.
    if (Node* child = FirstElementChild(node)) {
      node = child;
      continue;
    }
    while (node != root && NextElementSibling(node) == nullptr) node = node->getParentNode();
    // Reaching `root` again means that everything below it is done. Its own siblings are not
    // followed, so a subtree can be walked without leaving it.
    node = node == root ? nullptr : NextElementSibling(node);
  }
}

// Schema validation does not mark white space between elements as ignorable,
// so it is dropped here: otherwise every pretty-printed save would add lines.
void StripElementContentWhitespace(DOMNode* root) {
  // The lambda answers false each time so that the walk covers the whole tree.
  WalkElements(root, [](DOMNode* node) {
    StripBlankTextChildren(node);
    return false;
  });
}

// True when some element below `root` holds text beside element children.
bool HasMixedContent(const DOMNode* root) {
  bool mixed = false;
  // Blank text counts as well: a tree parsed with keepIgnorableWhitespace and holding line breaks
  // between its elements is mixed here, while the same tree after stripping is not. Answering true
  // ends the walk at the first hit.
  WalkElements(root, [&mixed](const DOMNode* node) {
    if (FirstElementChild(node) == nullptr) return false;
    for (const DOMNode* c = node->getFirstChild(); c != nullptr && !mixed; c = c->getNextSibling())
      mixed = c->getNodeType() == DOMNode::TEXT_NODE || c->getNodeType() == DOMNode::CDATA_SECTION_NODE;
    return mixed;
  });
  return mixed;
}

// Stops the parse at the first element nested deeper than the limit. Xerces
// builds deep documents without recursion, but what walks them afterwards
// (imports, serialisation) recurses, and the parse itself costs the square of
// the depth.
class DepthLimit : public DOMLSParserFilter {
 public:
  // Counts the element and its ancestors up to the document node, which is not an element. With a
  // limit of 256, an element on level 256 passes and one on level 257 interrupts, so the count
  // takes at most 257 steps.
  FilterAction startElement(DOMElement* element) override {
    std::size_t depth = 0;
    for (const DOMNode* n = element; n != nullptr && n->getNodeType() == DOMNode::ELEMENT_NODE;
         n = n->getParentNode()) {
      if (++depth > kMaxXmlNestingDepth) {
        // The name is stored before interrupting, since Parse uses it to tell this stop from other
        // DOM exceptions.
        exceeded_ = ToUtf8(element->getTagName());
        return FILTER_INTERRUPT;
      }
    }
    return FILTER_ACCEPT;
  }
  FilterAction acceptNode(DOMNode* /*node*/) override { return FILTER_ACCEPT; }
  // No node is shown: only startElement, which the parser calls regardless.
  DOMNodeFilter::ShowType getWhatToShow() const override { return 0; }

  /// The element that went past the limit; empty while none did.
  const std::string& Exceeded() const { return exceeded_; }

 private:
  std::string exceeded_;
};

// Shared by both entry points. A null result comes with a report to the sink where setup fails or
// an exception is caught; a document may be returned although errors were reported, because the
// adapter lets the parser go on.
XmlDocument Parse(DOMLSInput* input, const XmlParseOptions& options, IXmlProblemSink& sink) {
  if (!XmlPlatformInit()) {
    sink.OnXmlProblem(5, "XML platform could not be initialised", 0, 0);
    return nullptr;
  }
  // From here on the input is released on each way out, along with the source it adopted.
  std::unique_ptr<DOMLSInput, XmlReleaser> in(input);
  static const XMLCh ls[] = {chLatin_L, chLatin_S, chNull};
  DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(ls);
  // The parser keeps plain pointers to these helpers. They are declared outside the try block so
  // that they outlive it, and so that the handler below can still query depthLimit.
  SinkAdapter adapter(sink);
  FolderResolver resolver(options.grammarFolder);
  SecurityManager security;
  security.setEntityExpansionLimit(kEntityExpansionLimit);
  DepthLimit depthLimit;
  try {
    std::unique_ptr<DOMLSParser, XmlReleaser> parser(
        impl->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    DOMConfiguration* cfg = parser->getDomConfig();
    // The parameter travels as a void pointer and is cast back to the interface type inside
    // Xerces, so the conversion to exactly that type has to happen here. The same goes for the
    // resolver.
    cfg->setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(&adapter));
    cfg->setParameter(XMLUni::fgDOMResourceResolver, static_cast<DOMLSResourceResolver*>(&resolver));
    // Makes a DOCTYPE a fatal error, which also keeps a document from declaring entities of its
    // own.
    cfg->setParameter(XMLUni::fgDOMDisallowDoctype, true);
    cfg->setParameter(XMLUni::fgXercesSecurityManager, static_cast<void*>(&security));
    cfg->setParameter(XMLUni::fgDOMNamespaces, true);
    cfg->setParameter(XMLUni::fgXercesSchema, true);
    cfg->setParameter(XMLUni::fgXercesSchemaFullChecking, false);
    cfg->setParameter(XMLUni::fgDOMElementContentWhitespace, options.keepIgnorableWhitespace);
    // Without this the parser would own the document and destroy it on its own release, leaving
    // the returned pointer dangling.
    cfg->setParameter(XMLUni::fgXercesUserAdoptsDOMDocument, true);
    cfg->setParameter(XMLUni::fgXercesIgnoreCachedDTD, true);
    cfg->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    parser->setFilter(&depthLimit);
    // Never also turns off schema loading, so that hints in the document fetch nothing.
    // WhenGrammarNamed validates if a grammar turns up, whereas Always reports elements that have
    // no declaration.
    switch (options.validation) {
      case XmlParseOptions::Validation::Never:
        cfg->setParameter(XMLUni::fgDOMValidate, false);
        cfg->setParameter(XMLUni::fgDOMValidateIfSchema, false);
        cfg->setParameter(XMLUni::fgXercesLoadSchema, false);
        break;
      case XmlParseOptions::Validation::WhenGrammarNamed:
        cfg->setParameter(XMLUni::fgDOMValidateIfSchema, true);
        break;
      case XmlParseOptions::Validation::Always:
        cfg->setParameter(XMLUni::fgDOMValidate, true);
        break;
    }
    // An explicit schema overrides the mode chosen above: validation is switched on last, so it
    // takes place even with Validation::Never.
    if (!options.grammarFile.empty()) {
      XmlText g(options.grammarFile);
      // The final `true` puts the grammar in the parser's cache, where the parse finds it through
      // the cached-grammar setting below.
      if (parser->loadGrammar(g.get(), Grammar::SchemaGrammarType, true) == nullptr) {
        sink.OnXmlProblem(5, "schema " + options.grammarFile + " could not be loaded", 0, 0);
        return nullptr;
      }
      cfg->setParameter(XMLUni::fgXercesUseCachedGrammarInParse, true);
      cfg->setParameter(XMLUni::fgXercesLoadSchema, false);
      cfg->setParameter(XMLUni::fgDOMValidate, true);
    }
    XmlDocument doc(parser->parse(in.get()));
    // Done after the parse on the finished tree, including one that was returned with validation
    // errors.
    if (doc != nullptr && !options.keepIgnorableWhitespace) StripElementContentWhitespace(doc.get());
    return doc;
  } catch (const OutOfMemoryException&) {
    sink.OnXmlProblem(5, "out of memory while parsing", 0, 0);
  } catch (const XMLException& e) {
    sink.OnXmlProblem(5, ToUtf8(e.getMessage()), static_cast<long>(e.getSrcLine()), 0);
  } catch (const DOMException& e) {
    // An interrupt from the depth filter arrives as a DOM exception with a general text, so a
    // recorded element name selects the more precise message.
    if (!depthLimit.Exceeded().empty()) {
      sink.OnXmlProblem(5, NestingLimitMessage(depthLimit.Exceeded()), 0, 0);
    } else {
      sink.OnXmlProblem(5, ToUtf8(e.getMessage()), 0, 0);
    }
  } catch (...) {
    sink.OnXmlProblem(5, "unexpected exception while parsing", 0, 0);
  }
  return nullptr;
}

}  // namespace

std::string NestingLimitMessage(std::string_view element) {
  return "element <" + std::string(element) + "> is nested deeper than " +
         std::to_string(kMaxXmlNestingDepth) + " levels";
}

bool XmlPlatformInit() {
  // The lambda lets no exception escape: call_once would then count as not done and the next
  // caller would run the start-up again. As it stands, a failure is remembered for the life of the
  // process.
  std::call_once(g_initOnce, [] {
    try {
      XMLPlatformUtils::Initialize();
      g_initOk = true;
    } catch (...) {
      g_initOk = false;
    }
  });
  return g_initOk;
}

// Empty input, a platform that is not up and a failed conversion all leave the text empty, so
// callers cannot tell them apart. The pointer from get() is valid while the object lives.
XmlText::XmlText(std::string_view utf8) {
  if (utf8.empty() || !XmlPlatformInit()) return;
  try {
    TranscodeFromStr t(reinterpret_cast<const XMLByte*>(utf8.data()), utf8.size(), "UTF-8");
    text_.assign(t.str(), t.length());
  } catch (...) {
    text_.clear();
  }
}

// Conversion failures become an empty text instead of an exception, which matters because the
// catch blocks here build their messages with this function.
std::string ToUtf8(const XMLCh* text) {
  if (text == nullptr || *text == 0 || !XmlPlatformInit()) return {};
  try {
    TranscodeToStr t(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(t.str()), t.length());
  } catch (...) {
    return {};
  }
}

XmlDocument ParseXmlFile(const std::string& realPath, const XmlParseOptions& options,
                         IXmlProblemSink& sink) {
  // Checked before the input source is built, since Xerces objects allocate through a memory
  // manager that the start-up installs.
  if (!XmlPlatformInit()) {
    sink.OnXmlProblem(5, "XML platform could not be initialised", 0, 0);
    return nullptr;
  }
  // Covers building the input; exceptions during the parse itself are dealt with in Parse.
  try {
    XmlText p(realPath);
    return Parse(new Wrapper4InputSource(new LocalFileInputSource(p.get()), true), options, sink);
  } catch (const XMLException& e) {
    sink.OnXmlProblem(5, ToUtf8(e.getMessage()), 0, 0);
  } catch (...) {
    sink.OnXmlProblem(5, "cannot open " + realPath, 0, 0);
  }
  return nullptr;
}

XmlDocument ParseXmlBuffer(std::string_view bytes, const std::string& bufferId,
                           const XmlParseOptions& options, IXmlProblemSink& sink) {
  if (!XmlPlatformInit()) {
    sink.OnXmlProblem(5, "XML platform could not be initialised", 0, 0);
    return nullptr;
  }
  // Serves as the system id of the source, and stays alive until Parse has returned.
  XmlText id(bufferId);
  // The source copies nothing: `bytes` outlives the parse.
  auto* source = new MemBufInputSource(reinterpret_cast<const XMLByte*>(bytes.data()),
                                       bytes.size(), id.get(), false);
  return Parse(new Wrapper4InputSource(source, true), options, sink);
}

// `out` is assigned only after a successful write, so on failure it keeps its former content.
bool SerializeXml(const DOMNode* node, std::string& out, std::string* error,
                  std::string_view newLine, bool prettyPrint) {
  if (node == nullptr || !XmlPlatformInit()) {
    if (error != nullptr) *error = "nothing to write";
    return false;
  }
  try {
    static const XMLCh ls[] = {chLatin_L, chLatin_S, chNull};
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(ls);
    std::unique_ptr<DOMLSSerializer, XmlReleaser> writer(
        static_cast<DOMImplementationLS*>(impl)->createLSSerializer());
    DOMConfiguration* cfg = writer->getDomConfig();
    // Indenting puts white space before every element, which changes the text
    // of mixed content (a block of another tool kept for the next export): a
    // document that has any is written as it stands.
    if (prettyPrint && HasMixedContent(node)) prettyPrint = false;
    if (prettyPrint && cfg->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
      cfg->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
    XmlText nl(newLine);
    writer->setNewLine(nl.get());
    // Collects the bytes in memory. It is declared before `output`, which holds just a pointer to
    // it, and therefore outlives it.
    MemBufFormatTarget target;
    std::unique_ptr<DOMLSOutput, XmlReleaser> output(
        static_cast<DOMImplementationLS*>(impl)->createLSOutput());
    output->setByteStream(&target);
    static const XMLCh utf8[] = {chLatin_U, chLatin_T, chLatin_F, chDash, chDigit_8, chNull};
    output->setEncoding(utf8);
    if (!writer->write(node, output.get())) {
      if (error != nullptr) *error = "the document could not be serialised";
      return false;
    }
    // The length is passed explicitly, so the copy does not depend on a terminator.
    out.assign(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
    return true;
  } catch (const XMLException& e) {
    if (error != nullptr) *error = ToUtf8(e.getMessage());
  } catch (const DOMException& e) {
    if (error != nullptr) *error = ToUtf8(e.getMessage());
  } catch (...) {
    if (error != nullptr) *error = "unexpected exception while writing";
  }
  return false;
}

bool SaveXmlFile(const DOMDocument* doc, const std::string& realPath, std::string* error) {
  std::string bytes;
  // The whole document is serialised in memory first, with the default CRLF line ends and
  // indenting, so a failure here leaves the file on disk untouched.
  if (!SerializeXml(doc, bytes, error)) return false;
  return platform::WriteFileAtomically(realPath, bytes, error);
}

std::string GetAttribute(const DOMElement* element, std::string_view name) {
  if (element == nullptr) return {};
  XmlText n(name);
  // A missing attribute and one with an empty value both give the empty text; HasAttribute tells
  // them apart.
  return ToUtf8(element->getAttribute(n.get()));
}

bool HasAttribute(const DOMElement* element, std::string_view name) {
  if (element == nullptr) return false;
  XmlText n(name);
  return element->hasAttribute(n.get());
}

void SetAttribute(DOMElement* element, std::string_view name, std::string_view value) {
  if (element == nullptr) return;
  XmlText n(name);
  XmlText v(value);
  element->setAttribute(n.get(), v.get());
}

std::string TagName(const DOMElement* element) {
  return element == nullptr ? std::string() : ToUtf8(element->getTagName());
}

namespace {

// Runs a DOM call and turns the exceptions it can throw into a reason.
template <class Action>
bool GuardDom(Action&& action, std::string* error) {
  // On success `error` is left as it was, so callers have to go by the result and not by whether
  // the text is empty.
  try {
    action();
    return true;
  } catch (const DOMException& e) {
    if (error != nullptr) *error = ToUtf8(e.getMessage());
  } catch (const OutOfMemoryException&) {
    if (error != nullptr) *error = "out of memory";
  } catch (const XMLException& e) {
    if (error != nullptr) *error = ToUtf8(e.getMessage());
  } catch (...) {
    if (error != nullptr) *error = "unexpected exception in a DOM call";
  }
  return false;
}

}  // namespace

XmlDocument CreateXmlDocument(std::string_view rootName, std::string* error) {
  if (!XmlPlatformInit()) {
    if (error != nullptr) *error = "XML platform could not be initialised";
    return nullptr;
  }
  XmlDocument doc;
  // The result can be ignored: if the action throws, `doc` is still null, and that is the answer.
  GuardDom(
      [&] {
        static const XMLCh core[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(core);
        XmlText root(rootName);
        doc.reset(impl->createDocument(nullptr, root.get(), nullptr));
      },
      error);
  return doc;
}

DOMElement* AppendNewElement(DOMNode* parent, std::string_view name, std::string* error) {
  if (parent == nullptr) {
    if (error != nullptr) *error = "no parent";
    return nullptr;
  }
  // Kept outside the lambda so that an element which was created but could not be appended can
  // still be released.
  DOMElement* element = nullptr;
  const bool ok = GuardDom(
      [&] {
        // A document has no owner document (the call gives null), so it has to be used directly as
        // the factory.
        DOMDocument* doc = parent->getNodeType() == DOMNode::DOCUMENT_NODE
                               ? static_cast<DOMDocument*>(parent)
                               : parent->getOwnerDocument();
        XmlText n(name);
        element = doc->createElement(n.get());
        parent->appendChild(element);
      },
      error);
  // Example: a second root for a document is created, but appendChild refuses it, so it is
  // released here. If createElement itself threw, the pointer is null and there is nothing to
  // release.
  if (!ok && element != nullptr) {
    element->release();  // created but not attached
    element = nullptr;
  }
  return element;
}

bool AppendXmlChild(DOMNode* parent, DOMNode* child, std::string* error) {
  if (parent == nullptr || child == nullptr) {
    if (error != nullptr) *error = "no parent or no child";
    return false;
  }
  // As usual in DOM, a child that already has a parent is moved, not copied. After a failure the
  // caller still has to deal with `child`.
  return GuardDom([&] { parent->appendChild(child); }, error);
}

bool TrySetAttribute(DOMElement* element, std::string_view name, std::string_view value,
                     std::string* error) {
  if (element == nullptr) {
    if (error != nullptr) *error = "no element";
    return false;
  }
  return GuardDom(
      [&] {
        XmlText n(name);
        XmlText v(value);
        element->setAttribute(n.get(), v.get());
      },
      error);
}

DOMElement* ImportXmlElement(DOMDocument* document, const DOMElement* element,
                             std::string* error) {
  if (document == nullptr || element == nullptr) {
    if (error != nullptr) *error = "no document or no element";
    return nullptr;
  }
  DOMElement* copy = nullptr;
  // `true` copies the whole subtree. An imported node has the type of its source, so the cast to
  // an element holds; if the call throws, `copy` stays null.
  GuardDom([&] { copy = static_cast<DOMElement*>(document->importNode(element, true)); }, error);
  return copy;
}

}  // namespace foundation
