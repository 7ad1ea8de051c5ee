// Every text the program shows to the user, by key, read from one XML file per
// language in "Messages\\" below the application directory.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/xml_support.h"
#include "platform/prompt.h"

class CLogFile;
class CIni;

class CMessageList : private foundation::IXmlProblemSink {
 public:
  /// The text that stands in for every missing or unfillable message.
  static constexpr const char* kDefaultText = "Unknown Message. Please contact your provider";

  /// `appDirectory` ends in a separator; `ini` gives the fallback languages and
  /// `prompt` shows the boxes (both may be null: no fallback, no boxes).
  CMessageList(CLogFile* log, std::string appDirectory, CIni* ini, platform::IPrompt* prompt);
  ~CMessageList() override = default;
  CMessageList(const CMessageList&) = delete;
  CMessageList& operator=(const CMessageList&) = delete;

  /// Reads the messages of a language, falling back to the settings' current
  /// language and then to each language of the settings' list. Texts read are
  /// added to those already held. 0x20000003 when a file was read, 0x1000000a
  /// when none could be.
  int Load(const std::string& name);

  /// True and the key's text; false and the default text for a missing key.
  bool GetMessageText(const std::string& key, std::string& text) const;
  /// The first item is a template, the others fill its "%s" words in order.
  /// False and the default text when the counts differ or a marker does not
  /// begin a word.
  static bool FormatText(const std::vector<std::string>& items, std::string& text);
  /// Puts the key's text at the head of `params` (the list keeps it) and fills it.
  bool GetFormattedText(const std::string& key, std::vector<std::string>& params,
                        std::string& text) const;

  void ShowErrorText(const std::string& text) { ShowText(platform::PromptStyle::Error, text); }
  void ShowError(const std::string& key) { ShowMessage(platform::PromptStyle::Error, key); }
  void ShowInfoText(const std::string& text) { ShowText(platform::PromptStyle::Information, text); }
  void ShowInfo(const std::string& key) { ShowMessage(platform::PromptStyle::Information, key); }
  void ShowWarningText(const std::string& text) { ShowText(platform::PromptStyle::Warning, text); }
  void ShowWarning(const std::string& key) { ShowMessage(platform::PromptStyle::Warning, key); }
  /// OK/Cancel question; true only for OK.
  bool AskText(const std::string& text);
  /// A missing key shows the default text as an error and answers false.
  bool Ask(const std::string& key);

  /// Shows a text with a box style; no-op without a prompt.
  platform::PromptAnswer ShowText(platform::PromptStyle style, const std::string& text);
  /// Shows a key's text; a missing key shows the default text as an error.
  platform::PromptAnswer ShowMessage(platform::PromptStyle style, const std::string& key);

  size_t Size() const { return texts_.size(); }

 private:
  bool TryLoad(const std::string& name);
  void Read(const xercesc::DOMDocument* doc);
  void OnXmlProblem(int severity, const std::string& message, long line, long column) override;

  std::map<std::string, std::string> texts_;
  CLogFile* log_;
  std::string appDirectory_;
  CIni* ini_;
  platform::IPrompt* prompt_;
  bool error_ = false;
};
