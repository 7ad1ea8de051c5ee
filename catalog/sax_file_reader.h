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
  /// The parse must stop: a document type, a refused resource, or an exception
  /// thrown by an event (`reason` says which, ready to log at level 5).
  virtual void OnRefused(const std::string& reason) = 0;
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

namespace catalog {
/// Appends UTF-16 text as UTF-8 (unpaired surrogates become U+FFFD); the hot
/// path of every table load, so a plain loop rather than a converter object.
void AppendUtf8(std::string& out, const char16_t* text, std::size_t length);
}  // namespace catalog
