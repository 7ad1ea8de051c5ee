// The grammars of one catalog load: each grammar file is built once, by the
// first file that names it, and every later file that names the same file
// takes it from here. The catalog's grammars have no target namespace, so
// they are kept by file, never mixed in one pool keyed by namespace; a file
// that names no grammar, or another one, finds nothing here and is validated
// exactly as without the cache.
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/folder_handles.h"
#include "platform/paths.h"

XERCES_CPP_NAMESPACE_BEGIN
class SAX2XMLReaderImpl;
class SecurityManager;
class XMLGrammarPool;
XERCES_CPP_NAMESPACE_END

class CParseMemory;

class CGrammarCache {
 public:
  CGrammarCache();
  ~CGrammarCache();
  CGrammarCache(const CGrammarCache&) = delete;
  CGrammarCache& operator=(const CGrammarCache&) = delete;

  /// The number of grammar files kept.
  int GetGrammarCount() const;
  /// The number of parses that took their grammar from here.
  int GetReuseCount() const;

  // The catalog reader's side (catalog/sax_file_reader.cpp).
  /// The pool the parsers of the load are made with; null when the XML
  /// platform could not be started. Its memory manager is the load's own,
  /// for the parser too: it lives as long as this cache.
  xercesc::XMLGrammarPool* GetPool();
  /// Starts a parse: `resolve` turns the grammar a file names into the real
  /// path of that grammar file, or empty text for one the parse refuses. Its
  /// answers depend only on `context` (what the file's folder, the grammar
  /// folder and the kind of file make of a location), so they are kept for the
  /// parses of the same context: files do not move during a load.
  void BeginParse(const std::string& context,
                  std::function<std::string(const std::string& location)> resolve);
  /// Ends the parse. A grammar it built is kept for the next files when the
  /// parse was `clean` (no error, so none in the grammar either) and the
  /// grammar came alone, without grammars of other namespaces.
  void EndParse(bool clean);
  /// The parsers the files of the load share: one for files that certainly
  /// declare no document type, one for the rest.
  enum class ParserKind { kWithoutDocumentType, kAny };
  /// The shared parser of `kind`, made by `make` the first time (setting it
  /// up costs as much as parsing a small file); null without a pool. Each
  /// parse starts by forgetting what the last one took from the pool, so that
  /// every file finds the grammar it names.
  xercesc::SAX2XMLReaderImpl* GetParser(
      ParserKind kind,
      const std::function<std::unique_ptr<xercesc::SAX2XMLReaderImpl>(xercesc::XMLGrammarPool*,
                                                                      xercesc::SecurityManager&)>& make);
  /// Drops the shared parsers (after a parse that ended in an exception).
  void DropParsers();
  /// What `work` answers for `key`: worked out the first time the key is
  /// asked for and kept for the rest of the load. For answers read from the
  /// file system (where a grammar a file names really is), which files do not
  /// change during a load; a new load asks again.
  const std::string& KeepAnswer(const std::string& key, const std::function<std::string()>& work);
  /// What looking at the components of the load's paths found
  /// (platform::CanonicalPath), kept for the same reason; a new load looks
  /// again.
  platform::PathFacts& GetPathFacts() { return pathFacts_; }
  /// The folders of the load's files, each opened once, for the same reason.
  platform::CFolderHandles& GetFolders() { return folders_; }

 private:
  class CPool;
  std::unique_ptr<CParseMemory> memory_;  // outlives every Xerces object of the load
  std::unique_ptr<CPool> pool_;
  std::unique_ptr<xercesc::SecurityManager> security_;  // outlives the parser
  std::unique_ptr<xercesc::SAX2XMLReaderImpl> parsers_[2];  // by ParserKind
  std::map<std::string, std::string, std::less<>> answers_;
  platform::PathFacts pathFacts_;
  platform::CFolderHandles folders_;
};
