// The application object: finds the application directory, owns the log and
// the settings for the whole run, and shuts them down in order.
#pragma once

#include <wx/app.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/services.h"

class CDatabase;
class CIni;
class CLogFile;
class CMessageList;
class wxFrame;

namespace platform {
class CRegistry;
class IPrompt;
}  // namespace platform

class CTovrinApp : public wxApp, public IAppServices {
 public:
  CTovrinApp();
  ~CTovrinApp() override;

  bool OnInit() override;
  int OnExit() override;

  /// Start-up of the services: log, settings, "APPLICATION_PATH". Separate from
  /// OnInit so that tests can run it on their own application directory.
  void InitInstance(const std::string& appDirectory);
  /// True when the settings file of the application directory could be read.
  /// Otherwise shows why (no application directory, or a settings file that is
  /// missing, empty or damaged and left as it is), sets the exit code 3 and
  /// answers false.
  bool CheckSettings();
  /// Shut-down of the services: the settings saved, then deleted, then the log.
  void ExitInstance();
  /// Loads the message texts and the catalog of the current solution and
  /// country (the first ones of the settings when none is set). False after
  /// showing "ERR_MSG_UNABLE_TO_OPEN_DB_FILES" when the catalog cannot be read.
  bool LoadCatalog();
  /// The exit code of a start that failed (3: no catalog), 0 otherwise.
  static int GetStartupExitCode() { return startupExitCode_; }

  /// The machine-wide "Path" of the program's registry key with a separator
  /// appended, or the current directory when it is missing.
  std::string ReadInstallDirectory() const;
  /// True and the machine-wide "Path" when the key holds a non-empty one.
  bool ReadInstallKey(std::string& path) const;

  /// The text of a start-up failure, with its "%s" words filled: from the
  /// loaded messages, else from the English message file, else built in (the
  /// settings that name the language may be what failed). The default text
  /// only for a key that none of them knows.
  std::string GetStartupText(const std::string& key, const std::vector<std::string>& params) const;

  // IAppServices
  CIni& GetIni() override { return *ini_; }
  CLogFile& GetLog() override { return *log_; }
  std::string GetAppDirectory() const override { return appDirectory_; }
  platform::IPrompt& GetPrompt() override { return *prompt_; }
  bool IsHighContrast() const override;
  void WriteInfoText(const std::string& text) override;
  void WriteInfoNewLine() override;
  /// Creates (or empties) the component-information file "CompInfo.txt" in the
  /// current directory; false when it cannot be created.
  bool OpenInfoFile();
  void CloseInfoFile();

  /// The registry store of the run (per-user and machine-wide keys).
  platform::CRegistry& GetRegistry() { return *registry_; }
  /// Tests point the registry at files of their own before InitInstance.
  void SetRegistry(std::unique_ptr<platform::CRegistry> registry);
  /// Tests replace the message boxes.
  void SetPrompt(std::unique_ptr<platform::IPrompt> prompt);
  /// The catalog of the run; null before LoadCatalog succeeded.
  CDatabase* GetDatabase() { return database_.get(); }

 private:
  void ShowStartupError(const std::string& key, const std::vector<std::string>& params);

  std::string appDirectory_;
  std::unique_ptr<platform::CRegistry> registry_;
  std::unique_ptr<platform::IPrompt> prompt_;
  std::unique_ptr<CLogFile> log_;
  std::unique_ptr<CIni> ini_;
  std::unique_ptr<CMessageList> messages_;
  std::unique_ptr<CDatabase> database_;
  static inline int startupExitCode_ = 0;
  std::ofstream infoFile_;
  wxFrame* mainFrame_ = nullptr;
};

wxDECLARE_APP(CTovrinApp);
