// A document that answers nothing: tests derive from it and override only the
// services they watch.
#pragma once

#include <string>
#include <vector>

#include "foundation/services.h"

namespace testsupport {

// Gives the document services do-nothing defaults, so a derived test class writes just the
// overrides it needs. The lookups that return pointers give null, so code handed this object must
// cope with having no configuration, database or file manager. Messages are dropped and questions
// are answered false; the language, "English", is the one answer with content. No state is kept
// between calls.
class CNullDocServices : public IDocServices {
 public:
  CConfiguration* GetConfiguration() override { return nullptr; }
  CDatabase* GetDatabase() override { return nullptr; }
  const CTBase* GetTBase(const std::string&) override { return nullptr; }
  CFileManager* GetFileManager() override { return nullptr; }
  bool IsAutoArrange() override { return false; }
  CRackPreferences* GetRackPreferences() override { return nullptr; }
  CAutoConnectPreferences* GetAutoConnectPreferences() override { return nullptr; }
  // Returns false without touching the output string, which keeps what the caller put there.
  bool GetMessageText(const std::string&, std::string&) override { return false; }
  bool FormatMessageText(const std::string&, std::vector<std::string>, std::string&) override {
    return false;
  }
  void ShowErrorMessage(const std::string&, bool) override {}
  void ShowInfoMessage(const std::string&, bool) override {}
  void ShowWarningMessage(const std::string&, bool) override {}
  bool AskQuestion(const std::string&, bool) override { return false; }
  std::string GetLanguage() override { return "English"; }
  CDib* LoadBitmapFile(const std::string&) override { return nullptr; }
  void SetModifiedFlag(bool) override {}
  void SetDeferredModified(int) override {}
  void ShowComponentConnections() override {}
  void RunCommand(int) override {}
};

}  // namespace testsupport
