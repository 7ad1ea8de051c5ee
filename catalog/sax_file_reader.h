// The progressive SAX2 parse of one catalog file (table files, the table list,
// the catalog menu), made safe: validation against the grammar the file names,
// looked for only below a given folder; no document types, no external
// entities, bounded entity expansion. Events reach a handler in UTF-8; nothing
// a handler throws unwinds through the parser.
#pragma once

#include <string>
#include <string_view>

class CLogFile;
class IXmlAttributes;

class ISaxFileHandler {
 public:
  virtual ~ISaxFileHandler() = default;
  virtual void OnStartElement(std::string_view localName, const IXmlAttributes& attributes) = 0;
  virtual void OnEndElement(std::string_view /*localName*/) {}
  /// Character data, delivered only while WantsCharacters answers true.
  virtual void OnCharacters(std::string_view /*text*/) {}
  virtual bool WantsCharacters() const { return false; }
  /// A parser warning (3), error (4) or fatal error (5) with its place.
  virtual void OnParserMessage(int severity, const std::string& message, long line,
                               long column) = 0;
  enum class Stop { kRefusedInput, kEventException };
  /// The parse must stop: a document type or a refused resource
  /// (kRefusedInput), or an exception thrown by an event (kEventException);
  /// `reason` says which, ready to log at level 5 after the operation's name.
  virtual void OnRefused(Stop kind, const std::string& reason) = 0;
  /// True once the handler wants no more events; the parse stops at the next step.
  virtual bool IsAborted() const = 0;
};

struct CSaxFileResult {
  enum Outcome {
    kCompleted,        // parsed to the end, or stopped because the handler aborted
    kFirstStepFailed,  // the file could not be opened or started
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
/// and the parser has counted no error. A grammar the file names must lie
/// below `grammarRoot` (a program path; empty: the file's own folder).
CSaxFileResult ParseCatalogFile(const std::string& realPath, const std::string& grammarRoot,
                                ISaxFileHandler& handler);

/// Logs an outcome that is not kCompleted in the catalog's words, with
/// `where` naming the operation ("CDatabase::LoadDb"): level 4 for a first
/// step that failed, level 5 for the exceptions. True for kCompleted.
bool LogCatalogFileResult(CLogFile* log, const CSaxFileResult& result, std::string_view where,
                          const std::string& file);

