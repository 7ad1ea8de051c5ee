// A document with the shipped English message texts: it fills messages as the
// program does, records every box and question it is asked to show, and
// answers questions from a script (Cancel when the script is empty), so no test
// blocks on a box. It also records the modified flags.
#pragma once

#include <string>
#include <vector>

#include "foundation/log_file.h"
#include "foundation/message_list.h"
#include "foundation/status_codes.h"
#include "null_doc_services.h"
#include "test_support.h"

namespace testsupport {

class CMessageDocServices : public CNullDocServices {
 public:
  CMessageDocServices()
      : log_(tmp_.dir() + "document.log", false),
        messages_(&log_, TOVRIN_DATA_DIR "/", nullptr, &prompt_) {
    loaded_ = messages_.Load("English") == status::kLoaded;
  }

  bool GetMessageText(const std::string& key, std::string& text) override {
    return messages_.GetMessageText(key, text);
  }
  bool FormatMessageText(const std::string& key, std::vector<std::string> params,
                         std::string& text) override {
    return messages_.GetFormattedText(key, params, text);
  }
  void ShowErrorMessage(const std::string& text, bool isKey) override {
    isKey ? messages_.ShowError(text) : messages_.ShowErrorText(text);
  }
  void ShowInfoMessage(const std::string& text, bool isKey) override {
    isKey ? messages_.ShowInfo(text) : messages_.ShowInfoText(text);
  }
  void ShowWarningMessage(const std::string& text, bool isKey) override {
    isKey ? messages_.ShowWarning(text) : messages_.ShowWarningText(text);
  }
  bool AskQuestion(const std::string& text, bool isKey) override {
    return isKey ? messages_.Ask(text) : messages_.AskText(text);
  }
  void SetModifiedFlag(bool modified) override { modified_ = modified; }
  void SetDeferredModified(int flag) override { deferredModified_ = flag; }

  /// True when the shipped message file was read.
  bool IsLoaded() const { return loaded_; }
  /// The boxes and questions shown so far, in order.
  CScriptedPrompt& Prompt() { return prompt_; }
  /// Scripts the answer to the next question.
  void Answer(bool ok) { prompt_.Answer(ok ? platform::PromptAnswer::Ok : platform::PromptAnswer::Cancel); }
  bool IsModified() const { return modified_; }
  int GetDeferredModified() const { return deferredModified_; }
  void ClearModified() {
    modified_ = false;
    deferredModified_ = 0;
  }
  /// The filled text of a key, as the program would show it.
  std::string Text(const std::string& key, std::vector<std::string> params = {}) {
    std::string text;
    messages_.GetFormattedText(key, params, text);
    return text;
  }

 private:
  TempDir tmp_;
  CLogFile log_;
  CScriptedPrompt prompt_;
  CMessageList messages_;
  bool loaded_ = false;
  bool modified_ = false;
  int deferredModified_ = 0;
};

}  // namespace testsupport
