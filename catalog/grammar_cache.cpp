#include "catalog/grammar_cache.h"

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/framework/XMLSchemaDescription.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/RefArrayVectorOf.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <map>
#include <vector>

#include "catalog/parse_memory.h"
#include "foundation/xml_support.h"

using namespace xercesc;

// A pool that hands out grammars by the file a document names instead of by
// target namespace. Within one parse it answers like the parser's own
// grammar store: the grammar the root named, or one the parse built.
class CGrammarCache::CPool : public XMLGrammarPoolImpl {
 public:
  explicit CPool(MemoryManager* memory) : XMLGrammarPoolImpl(memory) {}
  ~CPool() override {
    // The grammars go before the base class frees the string pool they use.
    for (Grammar* grammar : owned_) delete grammar;
  }
  CPool(const CPool&) = delete;
  CPool& operator=(const CPool&) = delete;

  Grammar* retrieveGrammar(XMLGrammarDescription* description) override {
    if (description == nullptr || description->getGrammarType() != Grammar::SchemaGrammarType)
      return nullptr;
    const std::string key = foundation::ToUtf8(description->getGrammarKey());
    if (auto it = parseGrammars_.find(key); it != parseGrammars_.end()) return it->second;
    const auto* schema = static_cast<const XMLSchemaDescription*>(description);
    const RefArrayVectorOf<XMLCh>* hints = schema->getLocationHints();
    if (!key.empty() || resolve_ == nullptr || hints == nullptr || hints->size() == 0) return nullptr;
    const std::string path = Resolve(foundation::ToUtf8(hints->elementAt(0)));
    if (path.empty()) return nullptr;
    const auto kept = kept_.find(path);
    if (kept == kept_.end()) {
      wanted_ = path;  // built by this parse, kept for the next ones
      return nullptr;
    }
    ++reuses_;
    parseGrammars_.emplace(key, kept->second);
    return kept->second;
  }

  // Offered the grammars a parse builds (the parsers cache what they build).
  bool cacheGrammar(Grammar* grammar) override {
    if (grammar == nullptr || grammar->getGrammarType() != Grammar::SchemaGrammarType ||
        resolve_ == nullptr)
      return false;  // the parser keeps it, as without the cache
    owned_.push_back(grammar);
    const std::string key = foundation::ToUtf8(grammar->getGrammarDescription()->getGrammarKey());
    parseGrammars_.emplace(key, grammar);
    if (key.empty() && !wanted_.empty() && built_ == nullptr) {
      built_ = grammar;
    } else {
      alone_ = false;
    }
    return true;
  }

  void BeginParse(const std::string& context, std::function<std::string(const std::string&)> resolve) {
    context_ = context;
    resolve_ = std::move(resolve);
  }

  void EndParse(bool clean) {
    if (built_ != nullptr && clean && alone_) kept_.emplace(wanted_, built_);
    resolve_ = nullptr;
    wanted_.clear();
    built_ = nullptr;
    alone_ = true;
    parseGrammars_.clear();
  }

  // Asked by a shared parser before each parse: the kept grammars stay.
  bool clear() override { return true; }

  int GetGrammarCount() const { return static_cast<int>(kept_.size()); }
  int GetReuseCount() const { return reuses_; }

 private:
  // Resolving looks at the file system; the same location in the same
  // context always gives the same file.
  const std::string& Resolve(const std::string& location) {
    const auto key = std::make_pair(context_, location);
    auto it = resolved_.find(key);
    if (it == resolved_.end()) it = resolved_.emplace(key, resolve_(location)).first;
    return it->second;
  }

  std::function<std::string(const std::string&)> resolve_;
  std::string context_;
  std::map<std::pair<std::string, std::string>, std::string> resolved_;
  // Every grammar handed over, kept or not: those not kept may still be
  // referred to by the ones that are.
  std::vector<Grammar*> owned_;
  std::map<std::string, Grammar*> kept_;  // by the real path of the grammar file
  int reuses_ = 0;
  // The parse under way.
  std::map<std::string, Grammar*> parseGrammars_;  // by target namespace
  std::string wanted_;
  Grammar* built_ = nullptr;
  bool alone_ = true;
};

// The pool is a Xerces object: the platform comes first. Without it nothing
// is kept, and every file builds its grammar as without the cache.
CGrammarCache::CGrammarCache() {
  if (!foundation::XmlPlatformInit()) return;
  memory_ = std::make_unique<CParseMemory>();
  pool_ = std::make_unique<CPool>(memory_.get());
}

CGrammarCache::~CGrammarCache() {
  DropParsers();  // before the pool and the security manager they use
}

SAX2XMLReaderImpl* CGrammarCache::GetParser(
    ParserKind kind,
    const std::function<std::unique_ptr<SAX2XMLReaderImpl>(XMLGrammarPool*, SecurityManager&)>& make) {
  if (pool_ == nullptr) return nullptr;
  std::unique_ptr<SAX2XMLReaderImpl>& parser = parsers_[static_cast<int>(kind)];
  if (parser == nullptr) {
    if (security_ == nullptr) security_ = std::make_unique<SecurityManager>();
    parser = make(pool_.get(), *security_);
  } else {
    parser->resetCachedGrammarPool();
  }
  return parser.get();
}

void CGrammarCache::DropParsers() {
  for (auto& parser : parsers_) parser.reset();
}

const std::string& CGrammarCache::KeepAnswer(const std::string& key, const std::function<std::string()>& work) {
  if (const auto it = answers_.find(key); it != answers_.end()) return it->second;
  // `work` may keep answers of its own meanwhile: the place is taken after it.
  std::string answer = work();
  return answers_.emplace(key, std::move(answer)).first->second;
}

int CGrammarCache::GetGrammarCount() const { return pool_ != nullptr ? pool_->GetGrammarCount() : 0; }
int CGrammarCache::GetReuseCount() const { return pool_ != nullptr ? pool_->GetReuseCount() : 0; }
XMLGrammarPool* CGrammarCache::GetPool() { return pool_.get(); }

void CGrammarCache::BeginParse(const std::string& context,
                               std::function<std::string(const std::string& location)> resolve) {
  if (pool_ != nullptr) pool_->BeginParse(context, std::move(resolve));
}

void CGrammarCache::EndParse(bool clean) {
  if (pool_ != nullptr) pool_->EndParse(clean);
}
