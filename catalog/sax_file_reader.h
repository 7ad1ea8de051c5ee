// The progressive SAX2 parse of one catalog file (table files, the table list,
// the catalog menu), made safe: validation against the grammar of the file's
// kind, named by the file and looked for only below a given folder; no
// document types, no external entities, bounded entity expansion, and element
// nesting bounded as in every XML reader (foundation::kMaxXmlNestingDepth; the
// parser's own cost grows with the square of the depth). Events reach a handler in UTF-8; nothing a handler throws unwinds
// through the parser.
#pragma once

#include <string>
#include <string_view>

#include "catalog/text_sink.h"
#include "platform/paths.h"

class CGrammarCache;
class CLogFile;
class IXmlAttributes;

/// The kinds of catalog file. Each is validated against its own grammar only;
/// one that names another grammar is refused (their elements overlap, so a
/// menu read against the table grammar could nest anything).
/// Their grammars are the files "CatalogTable.xsd", "TableList.xsd" and
/// "Menu.xsd" (names compared ignoring case).
enum class CatalogFileKind { kTable, kTableList, kMenu };

class ISaxFileHandler {
 public:
  virtual ~ISaxFileHandler() = default;
  virtual void OnStartElement(std::string_view localName, const IXmlAttributes& attributes) = 0;
  virtual void OnEndElement(std::string_view /*localName*/) {}
  /// Character data, delivered only while WantsCharacters answers true.
  virtual void OnCharacters(std::string_view /*text*/) {}
  virtual bool WantsCharacters() const { return false; }
  /// A text that character data is appended to directly (in UTF-8) instead
  /// of reaching OnCharacters, or null for OnCharacters (when wanted). The
  /// text a plain value gathers takes no copy on the way.
  virtual CTextSink* GetCharacterSink() { return nullptr; }
  /// Takes a start element by its name as the parser gives it (UTF-16, ended
  /// by a zero unit) when the handler knows it as the start of a plain value,
  /// which needs neither a converted name nor the attributes: the sink its
  /// text then goes to, as after OnStartElement. Null when the handler did not
  /// take it; OnStartElement follows. Most elements of a large table are
  /// such values, so their names are never converted.
  virtual CTextSink* StartSinkElement(const char16_t* /*name*/) { return nullptr; }
  /// Ends an element by its name as the parser gives it (UTF-16, ended by a
  /// zero unit), in place of OnEndElement, when the handler tells what ends
  /// without a converted name (the element whose text the sink gathers needs
  /// no name at all); false when it does not, and OnEndElement follows.
  virtual bool EndElementByWideName(const char16_t* /*name*/) { return false; }
  /// Takes a start element by its name as the parser gives it (UTF-16, ended
  /// by a zero unit), in place of OnStartElement, when the handler knows the
  /// name from earlier elements at that place; false when it does not, and
  /// OnStartElement follows.
  virtual bool StartElementByWideName(const char16_t* /*name*/, const IXmlAttributes& /*attributes*/) {
    return false;
  }
  /// A parser warning (3), error (4) or fatal error (5) with its place.
  virtual void OnParserMessage(int severity, const std::string& message, long line,
                               long column) = 0;
  enum class Stop { kRefusedInput, kEventException };
  /// The parse must stop: a document type, a refused resource or nesting
  /// beyond the limit (kRefusedInput), or an exception thrown by an event
  /// (kEventException);
  /// `reason` says which, ready to log at level 5 after the operation's name.
  virtual void OnRefused(Stop kind, const std::string& reason) = 0;
  /// True once the handler wants no more events; the parse stops at the next step.
  virtual bool IsAborted() const = 0;
  /// The flag IsAborted answers, when it is a flag of the handler's own that
  /// lives as long as the handler: the reader reads it at every event instead
  /// of asking. Null: the reader asks IsAborted.
  virtual const bool* GetAbortFlag() const { return nullptr; }
};

struct CSaxFileResult {
  enum Outcome {
    kCompleted,        // parsed to the end, or stopped because the handler aborted
    kFirstStepFailed,  // the file could not be opened or started
    kNotRegularFile,   // the path names a folder or a device; nothing was parsed
    kParseException,   // the parser threw a SAXParseException (message, line, column)
    kXmlException,     // the parser threw another XML exception (message)
    kOtherException,   // anything else
  };
  Outcome outcome = kCompleted;
  std::string message;
  long line = 0;
  long column = 0;
};

/// Parses the file at `realPath` step by step while the handler is not aborted
/// and the parser has counted no error. The grammar the file names must be the
/// grammar of `kind` and lie below `grammarRoot` (a program path; empty: the
/// file's own folder). A path that exists but is no regular file is not parsed.
/// With `grammars` (those of one load), the grammar file the file names is
/// built at most once and taken from there by the files after it. `status`
/// is what `realPath` names when the caller has just looked (null: it is
/// looked at here).
CSaxFileResult ParseCatalogFile(const std::string& realPath, const std::string& grammarRoot,
                                CatalogFileKind kind, ISaxFileHandler& handler,
                                CGrammarCache* grammars = nullptr,
                                const platform::FileStatus* status = nullptr);

/// Logs an outcome that is not kCompleted in the catalog's words, with
/// `where` naming the operation ("CDatabase::LoadDb"): level 4 for a first
/// step that failed or a path that is no regular file, level 5 for the
/// exceptions. True for kCompleted.
bool LogCatalogFileResult(CLogFile* log, const CSaxFileResult& result, std::string_view where,
                          const std::string& file);

