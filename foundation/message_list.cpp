/*
 * Turns a language's XML file into a map of texts by key, then looks up, fills and shows those
 * texts. Load passes names to TryLoad, which parses a file and hands the document to Read, the one
 * place that fills the map. Parse problems arrive through OnXmlProblem, which sets the error flag
 * that TryLoad checks before and after parsing. Look-ups read only the map, so before a successful
 * Load every key yields the default text.
 */
#include "message_list.h"

#include <cctype>

#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/product.h"
#include "foundation/status_codes.h"
#include "platform/paths.h"

using namespace xercesc;

namespace {

// A line break inside a message text: tilde, backslash, r, backslash, n,
// backslash, tilde.
constexpr std::string_view kLineBreakMarker = "~\\r\\n\\~";

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// Counts a marker anywhere, also inside a word, while FormatText fills only one that begins a
// word. "(%s)" with one parameter therefore passes the comparison of counts and is turned down
// after the loop.
size_t CountMarkers(const std::string& text) {
  size_t n = 0;
  for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2)) ++n;
  return n;
}

}  // namespace

CMessageList::CMessageList(CLogFile* log, std::string appDirectory, CIni* ini,
                           platform::IPrompt* prompt)
    : log_(log), appDirectory_(std::move(appDirectory)), ini_(ini), prompt_(prompt) {
  if (!foundation::XmlPlatformInit()) {
    if (log_ != nullptr)
      log_->Log(5, "CMessageList::CMessageList. Couldn't get initialize XML Platform (DDL)");
    error_ = true;
  }
}

void CMessageList::OnXmlProblem(int severity, const std::string& message, long line, long column) {
  if (log_ != nullptr)
    log_->Log(severity, "CMessageList %S, line=%d, column=%d", message, line, column);
  // Problems below 4 are only logged; from 4 up the file counts as failed even when the parser
  // returns a document.
  if (severity >= 4) error_ = true;
}

int CMessageList::Load(const std::string& name) {
  if (TryLoad(name)) return status::kLoaded;
  if (ini_ != nullptr) {
    // TryLoad refuses to work while the flag is set, so the failure of the previous name must be
    // cleared before each new attempt.
    error_ = false;
    if (TryLoad(ini_->GetLanguageInfo())) return status::kLoaded;
    std::vector<std::string> languages;
    ini_->GetLanguages(languages);
    for (const std::string& language : languages) {
      error_ = false;
      if (TryLoad(language)) return status::kLoaded;
    }
  }
  return status::kNotParsed;
}

bool CMessageList::TryLoad(const std::string& name) {
  if (error_) return false;
  const std::string path = appDirectory_ + "Messages\\" + name + ".xml";
  const std::string real = platform::ResolvePath(path);
  foundation::XmlParseOptions options;
  options.validation = foundation::XmlParseOptions::Validation::Always;
  options.grammarFolder = platform::DirectoryOf(real);
  foundation::XmlDocument doc = foundation::ParseXmlFile(real, options, *this);
  if (doc == nullptr) error_ = true;
  if (error_) {
    if (log_ != nullptr) log_->Log(5, "CMessageList::Parse. Couldn't parse file [%s]", path);
    return false;
  }
  Read(doc.get());
  return true;
}

void CMessageList::Read(const DOMDocument* doc) {
  const DOMElement* root = doc->getDocumentElement();
  if (root == nullptr || foundation::TagName(root) != "MESSAGES") return;
  for (const DOMNode* n = root->getFirstChild(); n != nullptr; n = n->getNextSibling()) {
    if (n->getNodeType() != DOMNode::ELEMENT_NODE) continue;
    const auto* element = static_cast<const DOMElement*>(n);
    if (!foundation::HasAttribute(element, "KEY") && log_ != nullptr)
      log_->Log(4, "CMessageList::LoadAttribute. Couldn't get attribute [%s]", "KEY");
    const std::string key = foundation::GetAttribute(element, "KEY");
    for (const DOMNode* t = element->getFirstChild(); t != nullptr; t = t->getNextSibling()) {
      if (t->getNodeType() != DOMNode::TEXT_NODE) continue;
      std::string text = foundation::ToUtf8(t->getNodeValue());
      ReplaceAll(text, kLineBreakMarker, "\r\n");
      // A key read again, from this file or a later one, takes the newer text, and an element with
      // several text nodes keeps the last.
      texts_[key] = std::move(text);
    }
  }
}

bool CMessageList::GetMessageText(const std::string& key, std::string& text) const {
  const auto found = texts_.find(key);
  if (found == texts_.end()) {
    text = kDefaultText;
    return false;
  }
  text = found->second;
  return true;
}

bool CMessageList::FormatText(const std::vector<std::string>& items, std::string& text) {
  if (items.empty()) {
    text = kDefaultText;
    return false;
  }
  const std::string& format = items.front();
  const size_t parameters = items.size() - 1;
  const size_t markers = CountMarkers(format);
  // Without markers and parameters the text goes out unchanged. A filled text is rebuilt word by
  // word: runs of blanks shrink to one and white space at the ends is lost.
  if (parameters == 0 && markers == 0) {
    text = format;
    return true;
  }
  if (parameters != markers) {
    text = kDefaultText;
    return false;
  }
  std::string result;
  size_t next = 1;
  size_t at = 0;
  bool firstWord = true;
  while (at < format.size()) {
    while (at < format.size() && format[at] == ' ') ++at;
    if (at >= format.size()) break;
    size_t end = format.find(' ', at);
    if (end == std::string::npos) end = format.size();
    std::string word = format.substr(at, end - at);
    // Whatever follows the marker stays: "Rack %s, slot %s" with "A" and "4" becomes "Rack A, slot
    // 4". Only the start of a word is looked at, so "%s%s" gets just one parameter.
    if (word.compare(0, 2, "%s") == 0 && next < items.size()) word.replace(0, 2, items[next++]);
    // Counted by words, not by the text so far: an empty first parameter still
    // gets its blank.
    if (!firstWord) result += ' ';
    firstWord = false;
    result += word;
    at = end;
  }
  if (next != items.size()) {
    text = kDefaultText;
    return false;
  }
  while (!result.empty() && std::isspace(static_cast<unsigned char>(result.back()))) result.pop_back();
  text = std::move(result);
  return true;
}

bool CMessageList::GetFormattedText(const std::string& key, std::vector<std::string>& params,
                                    std::string& text) const {
  std::string format;
  if (!GetMessageText(key, format)) {
    text = kDefaultText;
    return false;
  }
  // The list grows by one on each call that finds the key. Passed again as it is, the old template
  // would count as a parameter.
  params.insert(params.begin(), format);
  if (!FormatText(params, text)) {
    text = kDefaultText;
    return false;
  }
  return true;
}

platform::PromptAnswer CMessageList::ShowText(platform::PromptStyle style, const std::string& text) {
  // Cancel makes AskText answer false when there is no prompt to ask with.
  if (prompt_ == nullptr) return platform::PromptAnswer::Cancel;
  return prompt_->Show(style, product::kTitle, text);
}

platform::PromptAnswer CMessageList::ShowMessage(platform::PromptStyle style, const std::string& key) {
  std::string text;
  if (!GetMessageText(key, text)) return ShowText(platform::PromptStyle::Error, text);
  return ShowText(style, text);
}

bool CMessageList::AskText(const std::string& text) {
  return ShowText(platform::PromptStyle::OkCancel, text) == platform::PromptAnswer::Ok;
}

bool CMessageList::Ask(const std::string& key) {
  std::string text;
  // The key is checked here rather than through ShowMessage, so that OK on the error box is not
  // taken for a yes.
  if (!GetMessageText(key, text)) {
    ShowText(platform::PromptStyle::Error, text);
    return false;
  }
  return AskText(text);
}
