// What the benchmark programs share: a folder of their own below the
// temporary folder, the heap in use, and the bare progressive parse that the
// catalog benchmarks measure the loader against.
#pragma once

#include <malloc.h>
#include <stdlib.h>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/xml_support.h"

namespace benchsupport {

namespace detail {

class CRunFolder {
 public:
  CRunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovrin-bench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder for the benchmark");
    path_ = name.data();
  }
  ~CRunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace detail

/// This run's own folder below the temporary folder ($TMPDIR, else /tmp): made
/// on first use under a unique name and removed when the program ends, so
/// that two runs never write to each other's files.
inline const std::filesystem::path& RunFolder() {
  static const detail::CRunFolder folder;
  return folder.path();
}

/// Bytes of heap in use now (glibc's count of allocated bytes).
inline size_t HeapInUse() { return mallinfo2().uordblks; }

/// The median of `values` (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

/// The bare progressive parse of catalog files: the loader's features
/// (namespaces, schema validation with validation errors fatal, no dynamic
/// validation, no full schema checking), parseFirst then parseNext until the
/// end or an error, handlers that do nothing but hand the parser the grammar.
/// With `cacheGrammars` every grammar file is built once per parser object and
/// taken from there afterwards, and the files of one grammar share one parser,
/// as the loader does within one load; without, every file builds its grammar
/// anew with a parser of its own, as the loader did before it kept them.
class CBareParser {
 public:
  explicit CBareParser(bool cacheGrammars) : cacheGrammars_(cacheGrammars) {}

  /// Parses `file` against the grammar file `grammar` (real paths); false on
  /// any error.
  bool Parse(const std::string& file, const std::string& grammar) {
    using namespace xercesc;
    CHandler handler(grammar);
    XMLGrammarPool* pool = cacheGrammars_ ? PoolOf(grammar) : nullptr;
    if (cacheGrammars_ && pool == nullptr) return false;
    foundation::XmlText path(file);
    LocalFileInputSource source(path.get());
    XMLPScanToken token;
    std::unique_ptr<SAX2XMLReaderImpl> own;
    SAX2XMLReaderImpl* reader = nullptr;
    if (pool != nullptr) {
      std::unique_ptr<SAX2XMLReaderImpl>& shared = parsers_[grammar];
      if (shared == nullptr) shared = MakeReader(pool);
      reader = shared.get();
    } else {
      own = MakeReader(nullptr);
      reader = own.get();
    }
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    reader->setXMLEntityResolver(&handler);
    bool more = reader->parseFirst(source, token);
    while (more && reader->getErrorCount() == 0) more = reader->parseNext(token);
    if (more) reader->parseReset(token);
    const bool ok = handler.errors == 0 && reader->getErrorCount() == 0;
    reader->setContentHandler(nullptr);
    reader->setErrorHandler(nullptr);
    reader->setXMLEntityResolver(nullptr);
    return ok;
  }

 private:
  class CHandler : public xercesc::DefaultHandler, public xercesc::XMLEntityResolver {
   public:
    explicit CHandler(std::string grammar) : grammar_(std::move(grammar)) {}
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier*) override {
      foundation::XmlText p(grammar_);
      return new xercesc::LocalFileInputSource(p.get());
    }
    void fatalError(const xercesc::SAXParseException&) override { ++errors; }
    void error(const xercesc::SAXParseException&) override { ++errors; }
    int errors = 0;

   private:
    std::string grammar_;
  };

  static std::unique_ptr<xercesc::SAX2XMLReaderImpl> MakeReader(xercesc::XMLGrammarPool* pool) {
    using namespace xercesc;
    auto reader = std::make_unique<SAX2XMLReaderImpl>(XMLPlatformUtils::fgMemoryManager, pool);
    SetFeatures(*reader);
    reader->setFeature(XMLUni::fgXercesUseCachedGrammarInParse, pool != nullptr);
    return reader;
  }

  static void SetFeatures(xercesc::SAX2XMLReaderImpl& reader) {
    using xercesc::XMLUni;
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader.setFeature(XMLUni::fgXercesSchema, true);
    reader.setFeature(XMLUni::fgXercesSchemaFullChecking, false);
    reader.setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    reader.setFeature(XMLUni::fgSAX2CoreValidation, true);
    reader.setFeature(XMLUni::fgXercesDynamic, false);
    reader.setFeature(XMLUni::fgXercesValidationErrorAsFatal, true);
  }

  // The grammars have no target namespace, so each gets a pool of its own.
  xercesc::XMLGrammarPool* PoolOf(const std::string& grammar) {
    using namespace xercesc;
    auto found = pools_.find(grammar);
    if (found != pools_.end()) return found->second.get();
    auto pool = std::make_unique<XMLGrammarPoolImpl>();
    {
      SAX2XMLReaderImpl loader(XMLPlatformUtils::fgMemoryManager, pool.get());
      SetFeatures(loader);
      CHandler handler(grammar);
      loader.setErrorHandler(&handler);
      if (loader.loadGrammar(grammar.c_str(), Grammar::SchemaGrammarType, true) == nullptr ||
          handler.errors != 0)
        return nullptr;
    }
    return pools_.emplace(grammar, std::move(pool)).first->second.get();
  }

  bool cacheGrammars_;
  std::map<std::string, std::unique_ptr<xercesc::XMLGrammarPoolImpl>> pools_;
  // Declared after the pools, so that they go first.
  std::map<std::string, std::unique_ptr<xercesc::SAX2XMLReaderImpl>> parsers_;
};

}  // namespace benchsupport
