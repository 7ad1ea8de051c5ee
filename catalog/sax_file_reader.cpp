#include "catalog/sax_file_reader.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "catalog/grammar_cache.h"
#include "catalog/parse_memory.h"
#include "catalog/prolog.h"
#include "catalog/text.h"
#include "catalog/xml_attributes.h"
#include "catalog/xml_exception.h"
#include "foundation/log_file.h"
#include "foundation/format.h"
#include "foundation/xml_support.h"
#include "platform/paths.h"

using namespace xercesc;


namespace {

// Entity expansion stays bounded even though document types are refused.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

struct CKindGrammar {
  std::string_view grammar;
  std::string_view what;  // the kind in messages
};

// In the order of CatalogFileKind.
constexpr CKindGrammar kKindGrammars[] = {
    {"CatalogTable.xsd", "table file"},
    {"TableList.xsd", "table list"},
    {"Menu.xsd", "menu"},
};
static_assert(std::size(kKindGrammars) == static_cast<size_t>(CatalogFileKind::kMenu) + 1,
              "one grammar per kind of catalog file");

const CKindGrammar& KindGrammarOf(CatalogFileKind kind) {
  return kKindGrammars[static_cast<size_t>(kind)];
}

// UTF-16 to UTF-8 with a plain loop instead of a converter object per call:
// names, values and character data arrive for every field of every row.
// Unpaired surrogates become U+FFFD. `out` has room for three bytes per unit
// (no unit takes more); returns the bytes written.
size_t EncodeUtf8(const XMLCh* text, XMLSize_t length, char* out) {
  XMLSize_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Catalog text is mostly ASCII: four units at a time while all four are.
    for (; i + 4 <= length; i += 4) {
      uint64_t units;
      std::memcpy(&units, text + i, sizeof units);
      if ((units & 0xFF80FF80FF80FF80u) != 0) break;
      const auto bytes = static_cast<uint32_t>((units & 0xFFu) | ((units >> 8) & 0xFF00u) |
                                               ((units >> 16) & 0xFF0000u) | ((units >> 24) & 0xFF000000u));
      std::memcpy(out + i, &bytes, sizeof bytes);
    }
  }
  while (i < length && text[i] < 0x80) {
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
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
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
  return n;
}

// One reused buffer for the texts of the events; it only grows.
class CUtf8Buffer {
 public:
  std::string_view Assign(const XMLCh* text, XMLSize_t length) {
    bytes_.Clear();
    bytes_.Commit(EncodeUtf8(text, length, bytes_.Extend(3 * length)));
    return bytes_.View();
  }

  /// The same for a text ended by a zero unit: element names, which are
  /// nearly always ASCII, are copied in the pass that finds their end.
  std::string_view AssignTerminated(const XMLCh* text) {
    bytes_.Clear();
    for (size_t n = 0;; ++n) {
      const XMLCh c = text[n];
      if (c == 0) return bytes_.View();
      if (c >= 0x80) return Assign(text, n + XMLString::stringLen(text + n));
      *bytes_.Extend(1) = static_cast<char>(c);
      bytes_.Commit(1);
    }
  }

 private:
  CTextSink bytes_;
};

// An element's attributes as the SAX2 layer gives them.
class CParserAttributeList {
 public:
  explicit CParserAttributeList(const Attributes& attributes) : attributes_(attributes) {}
  XMLSize_t getLength() const { return attributes_.getLength(); }
  const XMLCh* getQName(XMLSize_t index) const { return attributes_.getQName(index); }
  const XMLCh* getValue(XMLSize_t index) const { return attributes_.getValue(index); }

 private:
  const Attributes& attributes_;
};

// An element's attributes as the scanner gives them, without the namespace
// declarations, which the SAX2 layer leaves out as well (namespace prefixes
// are not reported).
class CScannedAttributeList {
 public:
  explicit CScannedAttributeList(std::span<const XMLAttr* const> attributes) : attributes_(attributes) {}
  XMLSize_t getLength() const { return attributes_.size(); }
  const XMLCh* getQName(XMLSize_t index) const { return attributes_[index]->getQName(); }
  const XMLCh* getValue(XMLSize_t index) const { return attributes_[index]->getValue(); }

 private:
  std::span<const XMLAttr* const> attributes_;
};

// The parser's attribute list, read in place. Names are compared with the
// ASCII names the program asks for without transcoding them: every element of
// a large menu or table asks.
template <class List>
class CSaxAttributes : public IXmlAttributes {
 public:
  // The buffer outlives the adapter: it serves the events of the whole parse.
  CSaxAttributes(const List& attributes, CUtf8Buffer& value) : attributes_(attributes), value_(value) {}
  size_t GetCount() const override { return attributes_.getLength(); }
  std::string GetName(size_t index) const override { return Utf8(attributes_.getQName(index)); }
  std::string GetValueAt(size_t index) const override { return Utf8(attributes_.getValue(index)); }
  bool Find(std::string_view name, std::string& value) const override {
    for (XMLSize_t i = 0; i < attributes_.getLength(); ++i) {
      if (Equals(attributes_.getQName(i), name)) {
        value = Utf8(attributes_.getValue(i));
        return true;
      }
    }
    return false;
  }
  void VisitNamedWith(std::span<const std::string_view> names, bool ignoreCase, TakeCall take,
                      void* context) const override {
    if (ignoreCase) {
      VisitMatching<true>(names, take, context);
    } else {
      VisitMatching<false>(names, take, context);
    }
  }

 private:
  // One loop per way of comparing names, so that the loop asks nothing else.
  template <bool kIgnoreCase>
  void VisitMatching(std::span<const std::string_view> names, TakeCall take, void* context) const {
    const XMLSize_t count = attributes_.getLength();
    for (XMLSize_t i = 0; i < count; ++i) {
      const XMLCh* n = attributes_.getQName(i);
      for (size_t which = 0; which < names.size(); ++which) {
        if constexpr (kIgnoreCase) {
          if (!EqualsIgnoringCase(n, names[which])) continue;
        } else if (names[which].empty() || n[0] != static_cast<unsigned char>(names[which][0]) ||
                   !Equals(n, names[which])) {
          continue;  // the first unit tells most names apart before the call
        }
        const XMLCh* v = attributes_.getValue(i);
        take(context, which, v != nullptr ? value_.Assign(v, XMLString::stringLen(v)) : "");
        break;
      }
    }
  }
  static bool Equals(const XMLCh* text, std::string_view name) {
    size_t i = 0;
    for (; text[i] != 0; ++i)
      if (i >= name.size() || text[i] != static_cast<unsigned char>(name[i])) return false;
    return i == name.size();
  }
  // The same with ASCII letters compared in either case.
  static bool EqualsIgnoringCase(const XMLCh* text, std::string_view name) {
    auto lower = [](XMLCh c) { return c >= u'A' && c <= u'Z' ? static_cast<XMLCh>(c - u'A' + u'a') : c; };
    size_t i = 0;
    for (; text[i] != 0; ++i)
      if (i >= name.size() || lower(text[i]) != lower(static_cast<unsigned char>(name[i]))) return false;
    return i == name.size();
  }
  static std::string Utf8(const XMLCh* text) {
    if (text == nullptr) return {};
    // Mostly ASCII: sized exactly, so that a short value stays inside the
    // string instead of taking a heap block for three bytes per unit.
    XMLSize_t ascii = 0;
    while (text[ascii] != 0 && text[ascii] < 0x80) ++ascii;
    if (text[ascii] == 0) {
      std::string utf8(ascii, '\0');
      for (XMLSize_t i = 0; i < ascii; ++i) utf8[i] = static_cast<char>(text[i]);
      return utf8;
    }
    const XMLSize_t length = ascii + XMLString::stringLen(text + ascii);
    std::string utf8(3 * length, '\0');
    utf8.resize(EncodeUtf8(text, length, utf8.data()));
    return utf8;
  }
  const List& attributes_;
  CUtf8Buffer& value_;
};

// A catalog file read by its descriptor as the parser asks for it. The
// parser's own file source reads through a buffered stream, which costs a
// status call and a third read per file; this one stops at the size the file
// had when it was looked at, so that one read more finds its end. A file of
// up to 16 MiB is read whole as soon as it is opened, so that the parser can
// be chosen by what it holds; the parser is then given those bytes first. A
// read that fails is reported as the parser's own file stream reports it, at
// the parser's first read when it was the read ahead.
class CFileStream : public BinInputStream {
 public:
  static constexpr uint64_t kReadAheadLimit = uint64_t{16} << 20;

  CFileStream(int fd, uint64_t size, MemoryManager* memory) : fd_(fd), size_(size), memory_(memory) {
    if (size_ <= kReadAheadLimit) ReadAhead();
  }
  ~CFileStream() override {
    memory_->deallocate(ahead_);
    ::close(fd_);
  }
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;

  /// The whole file as it was read when opened: null when it was not read
  /// whole (larger than the limit, shorter or longer than its size said, or
  /// a read failed).
  std::optional<std::string_view> GetWhole() const {
    if (!whole_) return std::nullopt;
    return std::string_view(ahead_, aheadLength_);
  }

  XMLFilePos curPos() const override { return position_; }

  XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
    if (aheadFailed_) ThrowCouldNotRead();
    XMLSize_t got = 0;
    if (aheadServed_ < aheadLength_) {
      got = std::min<XMLSize_t>(maxToRead, aheadLength_ - aheadServed_);
      std::memcpy(toFill, ahead_ + aheadServed_, got);
      aheadServed_ += got;
    } else if (!Read(reinterpret_cast<char*>(toFill), maxToRead, got)) {
      ThrowCouldNotRead();
    }
    position_ += got;
    return got;
  }

  const XMLCh* getContentType() const override { return nullptr; }

 private:
  [[noreturn]] void ThrowCouldNotRead() const {
    ThrowXMLwithMemMgr(XMLPlatformUtilsException, XMLExcepts::File_CouldNotReadFromFile, memory_);
  }

  // Asks for one byte more than the size, so that the read that gives the
  // file tells its end too, and a file longer than its size shows. The
  // buffer comes from the parser's memory, which reports a refusal as the
  // parser's own allocations do.
  void ReadAhead() {
    const size_t want = static_cast<size_t>(size_) + 1;
    ahead_ = static_cast<char*>(memory_->allocate(want));
    while (aheadLength_ < want) {
      const size_t asked = want - aheadLength_;
      const ssize_t n = ::read(fd_, ahead_ + aheadLength_, asked);
      if (n < 0) {
        if (errno == EINTR) continue;
        // Read as the parser asks instead, from the start, so that a read
        // that fails does so where it did, after what came before it was
        // parsed, and a file that refuses this read size is read.
        memory_->deallocate(ahead_);
        ahead_ = nullptr;
        aheadLength_ = 0;
        fromFile_ = 0;
        aheadFailed_ = ::lseek(fd_, 0, SEEK_SET) != 0;
        return;
      }
      aheadLength_ += static_cast<size_t>(n);
      fromFile_ += static_cast<uint64_t>(n);
      // A short read of a regular file is its end.
      if (static_cast<size_t>(n) < asked) break;
    }
    whole_ = aheadLength_ == size_;
  }

  // Reads up to `maxToRead` bytes into `to`, stopping early at the size the
  // file had or at its end; false when a read fails.
  bool Read(char* to, XMLSize_t maxToRead, XMLSize_t& got) {
    got = 0;
    while (got < maxToRead) {
      const ssize_t n = ::read(fd_, to + got, maxToRead - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) break;
      got += static_cast<XMLSize_t>(n);
      fromFile_ += static_cast<uint64_t>(n);
      if (fromFile_ >= size_) break;
    }
    return true;
  }

  int fd_;
  uint64_t size_;
  MemoryManager* memory_;
  XMLFilePos position_ = 0;  // bytes given to the parser
  uint64_t fromFile_ = 0;     // bytes read from the file
  char* ahead_ = nullptr;  // from memory_
  size_t aheadLength_ = 0;
  size_t aheadServed_ = 0;
  bool aheadFailed_ = false;
  bool whole_ = false;
};

// An opened catalog file under the name the parser's own file source gives
// it, so that messages and grammar references read alike.
class CFileSource : public InputSource {
 public:
  CFileSource(const XMLCh* systemId, int fd, uint64_t size)
      : InputSource(systemId), stream_(new (getMemoryManager()) CFileStream(fd, size, getMemoryManager())) {}
  ~CFileSource() override { delete stream_; }
  CFileSource(const CFileSource&) = delete;
  CFileSource& operator=(const CFileSource&) = delete;

  /// The whole file, when it was read whole on opening (CFileStream::GetWhole).
  std::optional<std::string_view> GetWhole() const {
    return stream_ != nullptr ? stream_->GetWhole() : std::nullopt;
  }

  // The parser asks once; the stream is then its own.
  BinInputStream* makeStream() const override { return std::exchange(stream_, nullptr); }

 private:
  mutable CFileStream* stream_;
};

// The name the parser's own file source gives an absolute path in ASCII with
// no "." or ".." folder and no backslash: the path itself, which the parser
// passes to the system unchanged. Empty for any other path, which only that
// source names and opens.
std::u16string PlainSystemId(const std::string& realPath) {
  if (realPath.empty() || realPath.front() != '/' || !catalog::IsAscii(realPath) ||
      realPath.find("/.") != std::string::npos || realPath.find('\\') != std::string::npos)
    return {};
  return std::u16string(realPath.begin(), realPath.end());
}

// The regular file at `realPath` opened under `systemId` (see PlainSystemId);
// null when it cannot be opened, and the parser's own source then opens it or
// gives its own message.
std::unique_ptr<CFileSource> OpenCatalogFile(const std::string& realPath, const std::u16string& systemId,
                                             const platform::FileStatus& status,
                                             platform::CFolderHandles* folders) {
  const int fd =
      folders != nullptr ? folders->OpenForReading(realPath) : ::open(realPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Until the source's stream holds the descriptor, a failure closes it here.
  try {
    return std::make_unique<CFileSource>(systemId.c_str(), fd, status.size);
  } catch (...) {
    ::close(fd);
    throw;
  }
}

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

// The real file of a grammar reference, or empty when it is not a relative
// reference to an existing file below the root. Each answer looks at the file
// system several times (every folder on the way); with the grammars of a load
// it is worked out once per folder, location and root for that load.
std::string ResolveGrammar(const std::string& location, const std::string& baseUri,
                           const std::string& realPath, const std::string& grammarRoot,
                           CGrammarCache* grammars) {
  namespace fs = std::filesystem;
  if (location.empty()) return {};
  if (location.find(':') != std::string::npos || location.front() == '/' ||
      location.front() == '\\')
    return {};
  std::string base = baseUri;
  if (base.rfind("file://", 0) == 0) base.erase(0, 7);
  if (base.empty() || base.find("://") != std::string::npos) base = realPath;
  const std::string folder = platform::DirectoryOf(base);
  // A root named by the caller is a program path; the file's own folder is real.
  const std::string rootKey = grammarRoot.empty() ? "folder\n" + platform::DirectoryOf(realPath)
                                                  : "root\n" + grammarRoot;
  // What looks at the paths found: for the load, or for this answer.
  platform::PathFacts ownFacts;
  platform::PathFacts& facts = grammars != nullptr ? grammars->GetPathFacts() : ownFacts;
  // The canonical form of an existing path from the facts known so far, or
  // as the library works it out where they do not tell.
  const auto canonicalOf = [&facts](const std::string& path, bool exists, std::error_code& ec) -> std::string {
    if (exists) {
      std::string canonical = platform::CanonicalPath(path, facts);
      if (!canonical.empty()) return canonical;
    }
    return fs::weakly_canonical(path, ec).native();
  };
  // The canonical root after a "/" mark, so that empty text can stand for a
  // root that cannot be worked out.
  auto canonicalRoot = [&grammarRoot, &realPath, &canonicalOf]() -> std::string {
    platform::FileStatus found;
    const std::string root =
        grammarRoot.empty() ? platform::DirectoryOf(realPath) : platform::ResolvePath(grammarRoot, found);
    if (grammarRoot.empty()) found = platform::StatusOf(root);
    std::error_code ec;
    const std::string canonical = canonicalOf(root, found.exists, ec);
    if (ec) return {};
    std::string marked(1, '/');
    return marked.append(canonical);
  };
  auto resolve = [&]() -> std::string {
    platform::FileStatus found;
    const std::string candidate = platform::ResolvePath(folder + "/" + location, found);
    std::error_code ec;
    const fs::path canonical = canonicalOf(candidate, found.exists, ec);
    if (ec) return {};
    const std::string root = grammars != nullptr ? grammars->KeepAnswer(rootKey, canonicalRoot) : canonicalRoot();
    if (root.empty()) return {};
    const fs::path canonicalRootPath = root.substr(1);
    if (!IsBelow(canonical, canonicalRootPath)) return {};
    // The file found is the file the canonical path names.
    if (!(found.exists ? found.regular : platform::FileExists(canonical.string()))) return {};
    return canonical.string();
  };
  if (grammars == nullptr) return resolve();
  return grammars->KeepAnswer(folder + '\n' + location + '\n' + rootKey, resolve);
}

class CReader : public DefaultHandler, public XMLEntityResolver {
 public:
  CReader(ISaxFileHandler& handler, const std::string& realPath, const std::string& grammarRoot,
          CatalogFileKind kind, CGrammarCache* grammars)
      : handler_(handler),
        abortFlag_(handler.GetAbortFlag()),
        realPath_(realPath),
        grammarRoot_(grammarRoot),
        kind_(KindGrammarOf(kind)),
        grammars_(grammars) {}

  /// The handler's IsAborted.
  bool IsAborted() const { return abortFlag_ != nullptr ? *abortFlag_ : handler_.IsAborted(); }

  void setDocumentLocator(const Locator* const locator) override { locator_ = locator; }

  void startElement(const XMLCh* const, const XMLCh* const localName, const XMLCh* const,
                    const Attributes& attributes) override {
    StartElement(localName, CParserAttributeList(attributes));
  }
  void endElement(const XMLCh* const, const XMLCh* const localName, const XMLCh* const) override {
    EndElement(localName);
  }
  void characters(const XMLCh* const chars, const XMLSize_t length) override { Characters(chars, length); }

  // The events, from the SAX2 layer or straight from the scanner.
  template <class List>
  void StartElement(const XMLCh* localName, const List& attributes) {
    ++depth_;  // counted also while aborted, so that the end tags match
    if (IsAborted()) return;
    if (depth_ > foundation::kMaxXmlNestingDepth) {
      const long line = locator_ != nullptr ? static_cast<long>(locator_->getLineNumber()) : 0L;
      Refuse(foundation::Format(
          "%s, line=%d. File %s",
          foundation::NestingLimitMessage(name_.AssignTerminated(localName)),
          line, realPath_));
      return;
    }
    Guard([&] {
      if (handler_.StartSinkElement(localName) != nullptr) return;
      CSaxAttributes<List> adapter(attributes, attributeValue_);
      if (handler_.StartElementByWideName(localName, adapter)) return;
      handler_.OnStartElement(name_.AssignTerminated(localName), adapter);
    });
  }

  void EndElement(const XMLCh* localName) {
    --depth_;
    if (IsAborted()) return;
    Guard([&] {
      if (!handler_.EndElementByWideName(localName))
        handler_.OnEndElement(name_.AssignTerminated(localName));
    });
  }

  void Characters(const XMLCh* chars, XMLSize_t length) {
    if (IsAborted()) return;
    Guard([&] {
      if (CTextSink* sink = handler_.GetCharacterSink()) {
        sink->Commit(EncodeUtf8(chars, length, sink->Extend(3 * length)));
      } else if (handler_.WantsCharacters()) {
        handler_.OnCharacters(text_.Assign(chars, length));
      }
    });
  }

  void ignorableWhitespace(const XMLCh* const, const XMLSize_t) override {}

  void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
    Refuse(foundation::Format("document type declarations are not accepted. File %s", realPath_));
  }

  void warning(const SAXParseException& e) override { Report(3, e); }
  void error(const SAXParseException& e) override { Report(4, e); }
  void fatalError(const SAXParseException& e) override { Report(5, e); }

  InputSource* resolveEntity(XMLResourceIdentifier* resource) override {
    InputSource* source = nullptr;
    Guard([&] {
      if (resource == nullptr) return;
      if (!IsGrammarResource(resource->getResourceIdentifierType())) {
        Refuse(foundation::Format("external entity [%s] refused. File %s",
                                  foundation::ToUtf8(resource->getSystemId()), realPath_));
        return;
      }
      const std::string location = foundation::ToUtf8(resource->getSchemaLocation());
      const std::string path = ResolveGrammar(location, foundation::ToUtf8(resource->getBaseURI()),
                                              realPath_, grammarRoot_, grammars_);
      if (path.empty()) {
        Refuse(foundation::Format("grammar [%s] is not a file below the catalog folder. File %s",
                                  location, realPath_));
        return;
      }
      // Includes and imports belong to the grammar itself; the grammar a file
      // names must be its kind's.
      if (resource->getResourceIdentifierType() == XMLResourceIdentifier::SchemaGrammar &&
          !IsKindGrammar(path)) {
        Refuse(foundation::Format("grammar [%s] is not the grammar of a %s (%s). File %s", location,
                                  kind_.what, kind_.grammar, realPath_));
        return;
      }
      foundation::XmlText p(path);
      source = new LocalFileInputSource(p.get());
    });
    return source;
  }

  /// The grammar file the document names at `location`, when it is one the
  /// parse would accept; else empty text.
  std::string ResolveOwnGrammar(const std::string& location) const {
    const std::string path = ResolveGrammar(location, std::string(), realPath_, grammarRoot_, grammars_);
    return !path.empty() && IsKindGrammar(path) ? path : std::string();
  }

  /// What ResolveOwnGrammar's answers depend on besides the location.
  std::string GetGrammarContext() const {
    return platform::DirectoryOf(realPath_) + '\n' + grammarRoot_ + '\n' + std::string(kind_.grammar);
  }

  /// True when a parser error or fatal error was reported, or input refused.
  bool HasFailed() const { return failed_; }

  // Runs one event; whatever it throws stops the parse instead of unwinding
  // through the parser.
  template <class F>
  void Guard(F&& event) {
    try {
      event();
    } catch (const CTXmlException& e) {
      Refuse(e.GetMessage(), ISaxFileHandler::Stop::kEventException);
    } catch (const std::exception& e) {
      Refuse(std::string("error ") + e.what(), ISaxFileHandler::Stop::kEventException);
    } catch (...) {
      Refuse("error unexpected exception", ISaxFileHandler::Stop::kEventException);
    }
  }

 private:
  bool IsKindGrammar(const std::string& path) const {
    return platform::EqualsIgnoreCase(std::filesystem::path(path).filename().string(), kind_.grammar);
  }

  void Report(int severity, const SAXParseException& e) {
    if (severity >= CLogFile::kError) failed_ = true;
    Guard([&] {
      handler_.OnParserMessage(severity, foundation::ToUtf8(e.getMessage()),
                               static_cast<long>(e.getLineNumber()),
                               static_cast<long>(e.getColumnNumber()));
    });
  }

  void Refuse(const std::string& reason,
              ISaxFileHandler::Stop kind = ISaxFileHandler::Stop::kRefusedInput) noexcept {
    failed_ = true;
    try {
      handler_.OnRefused(kind, reason);
    } catch (...) {
    }
  }

  ISaxFileHandler& handler_;
  const bool* abortFlag_;  // the handler's, or null
  const std::string& realPath_;
  const std::string& grammarRoot_;
  const CKindGrammar& kind_;
  CGrammarCache* grammars_;  // the load's, or null
  const Locator* locator_ = nullptr;
  size_t depth_ = 0;
  bool failed_ = false;
  CUtf8Buffer name_;
  CUtf8Buffer text_;
  CUtf8Buffer attributeValue_;
};

// The scanner's content events handed to the reader as the SAX2 layer hands
// them over, without the layer's work per element (a list of its own of the
// attributes, and stacks of the namespace prefixes each element declares,
// which the reader needs neither of). Installed once the prolog is read; the
// messages and the grammars still pass the layer.
class CScannedEvents : public XMLDocumentHandler {
 public:
  explicit CScannedEvents(CReader& reader) : reader_(reader) {}

  void startElement(const XMLElementDecl& element, const unsigned int, const XMLCh* const,
                    const RefVectorOf<XMLAttr>& attributes, const XMLSize_t count, const bool isEmpty,
                    const bool) override {
    if (!isEmpty) ++depth_;
    attributes_.clear();
    reader_.Guard([&] {
      for (XMLSize_t i = 0; i < count; ++i) {
        const XMLAttr* attribute = attributes.elementAt(i);
        const XMLCh* prefix = attribute->getPrefix();
        const bool declaresNamespace = prefix != nullptr && *prefix != 0
                                           ? XMLString::equals(prefix, XMLUni::fgXMLNSString)
                                           : XMLString::equals(attribute->getName(), XMLUni::fgXMLNSString);
        if (!declaresNamespace) attributes_.push_back(attribute);
      }
    });
    const XMLCh* name = element.getElementName()->getLocalPart();
    reader_.StartElement(name, CScannedAttributeList(attributes_));
    // As the layer does, an empty element ends at once.
    if (isEmpty) reader_.EndElement(name);
  }
  void endElement(const XMLElementDecl& element, const unsigned int, const bool, const XMLCh* const) override {
    reader_.EndElement(element.getElementName()->getLocalPart());
    if (depth_ != 0) --depth_;
  }
  // Text before the root element is not passed on, as by the layer.
  void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool) override {
    if (depth_ != 0) reader_.Characters(chars, length);
  }
  void docComment(const XMLCh* const) override {}
  void docPI(const XMLCh* const, const XMLCh* const) override {}
  void endDocument() override {}
  void endEntityReference(const XMLEntityDecl&) override {}
  void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override {}
  void resetDocument() override {}
  void startDocument() override {}
  void startEntityReference(const XMLEntityDecl&) override {}
  void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}

 private:
  CReader& reader_;
  size_t depth_ = 0;  // the layer's count, which decides what text it passes on
  std::vector<const XMLAttr*> attributes_;
};

// The parse's turn with the load's grammars, ended however the parse ends.
class CGrammarTurn {
 public:
  CGrammarTurn(CGrammarCache* grammars, const CReader& reader) : grammars_(grammars) {
    if (grammars_ != nullptr) {
      grammars_->BeginParse(reader.GetGrammarContext(),
                            [&reader](const std::string& location) { return reader.ResolveOwnGrammar(location); });
    }
  }
  ~CGrammarTurn() {
    if (grammars_ != nullptr) grammars_->EndParse(clean_);
  }
  CGrammarTurn(const CGrammarTurn&) = delete;
  CGrammarTurn& operator=(const CGrammarTurn&) = delete;
  void SetClean(bool clean) { clean_ = clean; }

 private:
  CGrammarCache* grammars_;
  bool clean_ = false;
};

// A parser with the catalog's features: namespaces, schema validation with
// validation errors fatal, no DTD, no entity resolution of its own, bounded
// entity expansion; with a pool, grammars go to it and come from it. The
// parser, and the grammars it builds, take their memory from `memory`.
// For a file that declares no document type, the parser's scanner of schema
// grammars alone reads it as the general one would, in less time; only the
// general one reports a document type (which it then refuses).
std::unique_ptr<SAX2XMLReaderImpl> MakeParser(MemoryManager* memory, XMLGrammarPool* pool,
                                              SecurityManager& security, CGrammarCache::ParserKind kind) {
  auto parser = std::make_unique<SAX2XMLReaderImpl>(memory, pool);
  if (kind == CGrammarCache::ParserKind::kWithoutDocumentType)
    parser->setProperty(XMLUni::fgXercesScannerName, const_cast<XMLCh*>(XMLUni::fgSGXMLScanner));
  if (pool != nullptr) {
    parser->setFeature(XMLUni::fgXercesCacheGrammarFromParse, true);
    parser->setFeature(XMLUni::fgXercesUseCachedGrammarInParse, true);
  }
  parser->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
  parser->setFeature(XMLUni::fgXercesSchema, true);
  parser->setFeature(XMLUni::fgXercesSchemaFullChecking, false);
  parser->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
  parser->setFeature(XMLUni::fgSAX2CoreValidation, true);
  parser->setFeature(XMLUni::fgXercesDynamic, false);
  parser->setFeature(XMLUni::fgXercesValidationErrorAsFatal, true);
  parser->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
  parser->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  // The scanner of schema grammars alone counts even references to the five
  // predefined entities against the bound, which the general one does not;
  // it reads no entity declarations, so there is nothing else to bound.
  if (kind == CGrammarCache::ParserKind::kAny) {
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    parser->setProperty(XMLUni::fgXercesSecurityManager, &security);
  }
  return parser;
}

}  // namespace

CSaxFileResult ParseCatalogFile(const std::string& realPath, const std::string& grammarRoot,
                                CatalogFileKind kind, ISaxFileHandler& handler,
                                CGrammarCache* grammars, const platform::FileStatus* status) {
  CSaxFileResult result;
  if (!foundation::XmlPlatformInit()) {
    result.outcome = CSaxFileResult::kXmlException;
    result.message = "the XML platform could not be initialised";
    return result;
  }
  // A folder would reach the parser as an unreadable stream, a device or a
  // pipe might never end. A missing file is left to the parser's message.
  const platform::FileStatus looked = status != nullptr ? *status : platform::StatusOf(realPath);
  if (looked.exists && !looked.regular) {
    result.outcome = CSaxFileResult::kNotRegularFile;
    return result;
  }
  // The memory of a parse with a parser of its own: it outlives the catch
  // clauses below, which may still read an exception the parser made.
  CParseMemory ownMemory;
  // A parse that ends in an exception leaves no shared parser behind.
  struct CDropOnThrow {
    CGrammarCache* grammars;
    bool done = false;
    ~CDropOnThrow() {
      if (!done && grammars != nullptr) grammars->DropParsers();
    }
  } dropOnThrow{grammars};
  try {
    CReader reader(handler, realPath, grammarRoot, kind, grammars);
    SecurityManager security;
    const std::u16string plainId = looked.regular ? PlainSystemId(realPath) : std::u16string();
    platform::CFolderHandles* folders = grammars != nullptr ? &grammars->GetFolders() : nullptr;
    const std::unique_ptr<CFileSource> opened =
        plainId.empty() ? nullptr : OpenCatalogFile(realPath, plainId, looked, folders);
    std::optional<foundation::XmlText> systemId;
    std::optional<LocalFileInputSource> named;
    if (opened == nullptr) {
      systemId.emplace(realPath);
      named.emplace(systemId->get());
    }
    const InputSource& source = opened != nullptr ? static_cast<const InputSource&>(*opened) : *named;
    XMLPScanToken token;
    CGrammarTurn turn(grammars, reader);
    // With the load's grammars the load's parser serves; otherwise one of its
    // own, declared last, so that it goes first: it refers to the source, the
    // token and the security manager until it is destroyed.
    // The shared parser takes its memory where the load's grammars do.
    // A file the parser's own source opens is not looked at before it.
    using ParserKind = CGrammarCache::ParserKind;
    const std::optional<std::string_view> whole = opened != nullptr ? opened->GetWhole() : std::nullopt;
    const ParserKind parserKind = whole.has_value() && catalog::SchemaScannerReadsAlike(*whole)
                                      ? ParserKind::kWithoutDocumentType
                                      : ParserKind::kAny;
    SAX2XMLReaderImpl* shared = nullptr;
    if (grammars != nullptr) {
      shared = grammars->GetParser(parserKind, [parserKind](XMLGrammarPool* pool, SecurityManager& sharedSecurity) {
        return MakeParser(pool->getMemoryManager(), pool, sharedSecurity, parserKind);
      });
    }
    std::unique_ptr<SAX2XMLReaderImpl> own;
    if (shared == nullptr) own = MakeParser(&ownMemory, nullptr, security, parserKind);
    SAX2XMLReaderImpl& parser = shared != nullptr ? *shared : *own;
    parser.setContentHandler(&reader);
    parser.setErrorHandler(&reader);
    parser.setLexicalHandler(&reader);
    parser.setXMLEntityResolver(&reader);
    CScannedEvents scanned(reader);
    // The shared parser keeps pointing to this parse's reader no longer than it lives.
    struct CDetach {
      SAX2XMLReaderImpl& parser;
      XMLDocumentHandler* scanned = nullptr;  // once installed
      ~CDetach() {
        if (scanned != nullptr) parser.removeAdvDocHandler(scanned);
        parser.setContentHandler(nullptr);
        parser.setErrorHandler(nullptr);
        parser.setLexicalHandler(nullptr);
        parser.setXMLEntityResolver(nullptr);
      }
    } detach{parser};

    // The prolog goes through the SAX2 layer, which also hands the reader
    // the scanner's locator.
    bool more = parser.parseFirst(source, token);
    if (!more) {
      result.outcome = CSaxFileResult::kFirstStepFailed;
      dropOnThrow.done = true;
      return result;
    }
    // Without a document type, the content goes to the reader straight from
    // the scanner.
    if (parserKind == ParserKind::kWithoutDocumentType) {
      parser.installAdvDocHandler(&scanned);
      detach.scanned = &scanned;
      parser.setContentHandler(nullptr);
    }
    while (more && !reader.IsAborted()) {
      if (parser.getErrorCount() != 0) break;
      more = parser.parseNext(token);
    }
    turn.SetClean(parser.getErrorCount() == 0 && !reader.HasFailed());
    if (more) parser.parseReset(token);
    dropOnThrow.done = true;
  } catch (const SAXParseException& e) {
    result.outcome = CSaxFileResult::kParseException;
    result.message = foundation::ToUtf8(e.getMessage());
    result.line = static_cast<long>(e.getLineNumber());
    result.column = static_cast<long>(e.getColumnNumber());
  } catch (const XMLException& e) {
    result.outcome = CSaxFileResult::kXmlException;
    result.message = foundation::ToUtf8(e.getMessage());
  } catch (const OutOfMemoryException&) {
    result.outcome = CSaxFileResult::kXmlException;
    result.message = "out of memory";
  } catch (...) {
    result.outcome = CSaxFileResult::kOtherException;
  }
  return result;
}

bool LogCatalogFileResult(CLogFile* log, const CSaxFileResult& result, std::string_view where,
                          const std::string& file) {
  if (log == nullptr) return result.outcome == CSaxFileResult::kCompleted;
  switch (result.outcome) {
    case CSaxFileResult::kCompleted:
      return true;
    case CSaxFileResult::kFirstStepFailed:
      log->Log(CLogFile::kError, "%s parseFirst failed.File %s", where, file);
      break;
    case CSaxFileResult::kNotRegularFile:
      log->Log(CLogFile::kError, "%s %s is not a regular file.", where, file);
      break;
    case CSaxFileResult::kParseException:
      log->Log(CLogFile::kFatal, "SaxParseException in %s:%S in line:%d, column:%d", where,
               result.message, result.line, result.column);
      break;
    case CSaxFileResult::kXmlException:
      log->Log(CLogFile::kFatal, "SaxParseException in %s:%S ", where, result.message);
      break;
    case CSaxFileResult::kOtherException:
      log->Log(CLogFile::kFatal, "Error in %s", where);
      break;
  }
  return false;
}
