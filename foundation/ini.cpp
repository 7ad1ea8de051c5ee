/*
 * Serves settings from an XML file whose tree is parsed on first access and then kept in doc_.
 * Lookups go through GetNode or GetNodes, which trigger that parse, and then search by tag name; a
 * setting's value usually sits in the attribute V. Setters change the tree in memory and set
 * modified_, and Save writes it back, at the latest from the destructor. Once error_ is set,
 * nothing here clears it: lookups find nothing and Save refuses to write.
 */
#include "ini.h"

#include "foundation/log_file.h"
#include "platform/paths.h"

using namespace xercesc;
using foundation::GetAttribute;
using foundation::XmlText;

namespace {

// Collects matching descendants at any depth, in document order. A null scope gives an empty
// result.
std::vector<DOMElement*> ElementsByTag(const DOMElement* scope, const std::string& name) {
  std::vector<DOMElement*> result;
  if (scope == nullptr) return result;
  XmlText tag(name);
  const DOMNodeList* list = scope->getElementsByTagName(tag.get());
  for (XMLSize_t i = 0; list != nullptr && i < list->getLength(); ++i)
    result.push_back(static_cast<DOMElement*>(list->item(i)));
  return result;
}

// Looks at direct children only, unlike ElementsByTag, so a match nested deeper is not found. The
// parent must not be null.
DOMElement* FirstChildElement(const DOMElement* parent, const std::string& name) {
  XmlText tag(name);
  for (DOMNode* n = parent->getFirstChild(); n != nullptr; n = n->getNextSibling()) {
    if (n->getNodeType() == DOMNode::ELEMENT_NODE &&
        XMLString::equals(static_cast<DOMElement*>(n)->getTagName(), tag.get()))
      return static_cast<DOMElement*>(n);
  }
  return nullptr;
}

}  // namespace

CIni::CIni(std::string path, CLogFile* log) : log_(log), path_(std::move(path)) {}

// Writes pending changes. The result is dropped here, so a failed write shows only in the log.
CIni::~CIni() {
  if (modified_) Save();
}

void CIni::OnXmlProblem(int severity, const std::string& message, long line, long column) {
  if (log_ != nullptr) log_->Log(severity, "CIni %S, line=%d, column=%d", message, line, column);
  // Lower severities are only logged; from 4 on the settings count as unusable, even if the parser
  // still delivers a document.
  if (severity >= 4) error_ = true;
}

bool CIni::Parse() {
  if (!foundation::XmlPlatformInit()) return false;  // tried again on the next access
  foundation::XmlParseOptions options;
  options.validation = foundation::XmlParseOptions::Validation::WhenGrammarNamed;
  const std::string real = platform::ResolvePath(path_);
  options.grammarFolder = platform::DirectoryOf(real);
  foundation::XmlDocument doc;
  {
    platform::CNamedMutexLock lock(mutex_);
    doc = foundation::ParseXmlFile(real, options, *this);
  }
  // OnXmlProblem may have set error_ during the parse. The document is then dropped without
  // another log line, since the problem itself was already logged.
  if (error_) return false;
  if (doc == nullptr) {
    if (log_ != nullptr) log_->Log(4, "CIni::Parse Could not get document");
    error_ = true;
    return false;
  }
  DOMElement* root = doc->getDocumentElement();
  if (root == nullptr) {
    if (log_ != nullptr) log_->Log(4, "CIni::Parse Could not get root from ini document");
    error_ = true;
    return false;
  }
  // root_ points into the tree that doc_ owns, so both are set together, and only after every
  // check has passed.
  doc_ = std::move(doc);
  root_ = root;
  return true;
}

// A parse that set error_ is not repeated, so a broken file is read once and not again on every
// lookup.
bool CIni::EnsureParsed() {
  if (doc_ == nullptr && !error_) Parse();
  return doc_ != nullptr && !error_;
}

DOMElement* CIni::GetNode(const std::string& name) {
  if (!EnsureParsed()) {
    if (log_ != nullptr) log_->Log(3, "CIni::GetNode cannot get node = %s", name);
    return nullptr;
  }
  const auto all = ElementsByTag(root_, name);
  return all.empty() ? nullptr : all.front();
}

std::vector<DOMElement*> CIni::GetNodes(const std::string& name) {
  if (!EnsureParsed()) {
    if (log_ != nullptr) log_->Log(3, "CIni::GetNodes cannot get nodes = %s", name);
    return {};
  }
  return ElementsByTag(root_, name);
}

// The search goes on past a matching SOLUTION that lacks the element, so several blocks with the
// same name act as one. The first block that contains the element wins.
DOMElement* CIni::FindInSolution(const std::string& element, const std::string& solution) {
  for (DOMElement* s : GetNodes("SOLUTION")) {
    if (!platform::EqualsIgnoreCase(GetAttribute(s, "V"), solution)) continue;
    const auto found = ElementsByTag(s, element);
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

std::string CIni::GetValue(const std::string& element) {
  return GetAttribute(GetNode(element), "V");
}

// Changes an existing element only; a missing one is not created and gives false. The file stays
// as it is until Save runs.
bool CIni::SetValue(const std::string& element, const std::string& value) {
  DOMElement* node = GetNode(element);
  if (node == nullptr) return false;
  foundation::SetAttribute(node, "V", value);
  modified_ = true;
  return true;
}

// False means the list is empty, which is also the answer when the file could not be parsed.
bool CIni::GetSolutions(std::vector<std::string>& out) {
  out.clear();
  for (DOMElement* e : GetNodes("SOLUTION")) out.push_back(GetAttribute(e, "V"));
  return !out.empty();
}

bool CIni::GetLanguages(std::vector<std::string>& out) {
  out.clear();
  for (DOMElement* e : GetNodes("LANGUAGE")) out.push_back(GetAttribute(e, "V"));
  return !out.empty();
}

std::string CIni::GetSolutionValue(const std::string& element) {
  return GetSolutionValue(element, GetSolutionInfo());
}

std::string CIni::GetSolutionValue(const std::string& element, const std::string& solution) {
  return GetAttribute(FindInSolution(element, solution), "V");
}

bool CIni::SetSolutionValue(const std::string& element, const std::string& value) {
  DOMElement* node = FindInSolution(element, GetSolutionInfo());
  if (node == nullptr) return false;
  foundation::SetAttribute(node, "V", value);
  modified_ = true;
  return true;
}

std::string CIni::GetSolutionSetting(const std::string& element, const std::string& attribute) {
  return GetAttribute(FindInSolution(element, GetSolutionInfo()), attribute);
}

void CIni::SetSolutionSetting(const std::string& element, const std::string& value) {
  SetSolutionValue(element, value);
}

// Here V holds the name of a solution and DESC the text for it. The elements are searched in the
// whole document, not inside the SOLUTION blocks.
std::string CIni::GetSolutionDescription(const std::string& element) {
  const std::string current = GetSolutionInfo();
  for (DOMElement* e : GetNodes(element)) {
    if (platform::EqualsIgnoreCase(GetAttribute(e, "V"), current)) return GetAttribute(e, "DESC");
  }
  return {};
}

// The list is built once per solution, and an empty result is cached too. The reference points
// into countries_, so it must not outlive this object.
const std::vector<CStringPair>& CIni::GetCountries(const std::string& solution) {
  auto cached = countries_.find(solution);
  if (cached != countries_.end()) return cached->second;
  std::vector<CStringPair> list;
  for (DOMElement* s : GetNodes("SOLUTION")) {
    if (!platform::EqualsIgnoreCase(GetAttribute(s, "V"), solution)) continue;
    const auto countries = ElementsByTag(s, "COUNTRY");
    // A matching block without countries is passed over; the first one that has some supplies the
    // whole list.
    if (countries.empty()) continue;
    for (DOMElement* c : countries) list.push_back({GetAttribute(c, "DESC"), GetAttribute(c, "V")});
    break;
  }
  return countries_.emplace(solution, std::move(list)).first->second;
}

// Appends to out without clearing it, so a caller that reuses a vector keeps its earlier entries.
void CIni::GetMenuItemsToCreate(std::vector<CMenuItemRecord>& out) {
  for (DOMElement* item : GetNodes("CREATE_MENU_ITEM")) {
    const DOMElement* location = FirstChildElement(item, "LOCATION");
    if (location == nullptr) {
      if (log_ != nullptr)
        log_->Log(3, "CIni::GetMenuItemsToCreate menu item %s has no LOCATION and is skipped",
                  GetAttribute(item, "MENU_ITEM_ID"));
      continue;
    }
    out.push_back({GetAttribute(item, "DESC"), GetAttribute(item, "CREATE"),
                   GetAttribute(location, "TOP_MENU"), GetAttribute(location, "SUB_MENU"),
                   GetAttribute(item, "MENU_ITEM_ID")});
  }
}

// Appends one pair of item ID and enable value for each setting in every block of the solution. An
// item the solution enables takes its final value from the country: "true" here and "false" there
// gives "false".
void CIni::GetMenuItemSettings(std::vector<CStringPair>& out, const std::string& solution,
                               const std::string& country) {
  for (DOMElement* s : GetNodes("SOLUTION")) {
    if (!platform::EqualsIgnoreCase(GetAttribute(s, "V"), solution)) continue;
    for (DOMElement* item : ElementsByTag(s, "MENU_ITEM_SETTING")) {
      CStringPair pair{GetAttribute(item, "MENU_ITEM_ID"), GetAttribute(item, "ENABLE")};
      // Only the exact text "true" leads to the country lookup. Any other value is passed on
      // unchanged, so a country cannot enable what the solution disables.
      if (pair.second == "true") {
        bool found = false;
        for (DOMElement* c : ElementsByTag(s, "COUNTRY")) {
          if (!platform::EqualsIgnoreCase(GetAttribute(c, "V"), country)) continue;
          for (DOMElement* byCountry : ElementsByTag(c, "MENU_SETTING__BY_COUNTRY")) {
            if (GetAttribute(byCountry, "MENU_ITEM_ID") == pair.first) {
              pair.second = GetAttribute(byCountry, "ENABLE");
              found = true;
              break;
            }
          }
          // The inner break leaves only the settings loop. This one ends the country search, so
          // that a later block of the same country cannot replace the value found.
          if (found) break;
        }
        if (!found) {
          // The missing entry becomes the value, which disables the item.
          pair.second = foundation::Format("%s ID was not found in Database", pair.first);
          if (log_ != nullptr) log_->Log(4, pair.second);
        }
      }
      out.push_back(std::move(pair));
    }
  }
}

bool CIni::Save() {
  // Without a parsed tree there is nothing to write, and after an error the file on disk is left
  // alone.
  if (root_ == nullptr || error_) return false;
  if (!foundation::XmlPlatformInit()) return false;
  std::string error;
  bool ok;
  {
    // Parse holds the same mutex_ while reading, so a read and a write under it do not overlap.
    platform::CNamedMutexLock lock(mutex_);
    ok = foundation::SaveXmlFile(doc_.get(), platform::ResolvePath(path_), &error);
  }
  if (!ok) {
    if (log_ != nullptr) log_->Log(4, "CIni::Save could not write the settings file: %s", error);
    return false;
  }
  // Cleared only after a successful write. After a failed one the flag stays set, and the
  // destructor tries again.
  modified_ = false;
  return true;
}
