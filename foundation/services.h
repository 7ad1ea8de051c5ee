// What the layers below the shell ask of the application and of the document.
// The shell implements both interfaces; code below it receives them as
// parameters (never by looking for an active window), and tests pass doubles.
#pragma once

#include <string>
#include <vector>

class CAutoConnectPreferences;
class CConfiguration;
class CDatabase;
class CDib;
class CFileManager;
class CIni;
class CLogFile;
class CRackPreferences;
class CTBase;

namespace platform {
class IPrompt;
}

/// Services of the application object: one per process.
class IAppServices {
 public:
  virtual ~IAppServices() = default;
  /// The one settings object; never null after start-up.
  virtual CIni& GetIni() = 0;
  /// The program's log; never null after start-up.
  virtual CLogFile& GetLog() = 0;
  /// The application directory, ending in a separator: the first part of the
  /// paths of settings, messages, rule files and pictures.
  virtual std::string GetAppDirectory() const = 0;
  /// Message boxes and questions.
  virtual platform::IPrompt& GetPrompt() = 0;
  /// True when the desktop asks for high contrast.
  virtual bool IsHighContrast() const = 0;
  /// Writes text (no terminator) to the open component-information file.
  virtual void WriteInfoText(const std::string& text) = 0;
  /// Writes one "\n" to the component-information file.
  virtual void WriteInfoNewLine() = 0;
  /// Called at the end of every Auto Connect run that was not cancelled.
  virtual void EmptyHook() {}
};

/// Services of the one document.
class IDocServices {
 public:
  virtual ~IDocServices() = default;
  /// The current configuration; null only while none exists.
  virtual CConfiguration* GetConfiguration() = 0;
  /// The current catalog; null while none is loaded.
  virtual CDatabase* GetDatabase() = 0;
  /// The catalog row with that global identifier, or null.
  virtual const CTBase* GetTBase(const std::string& gid) = 0;
  virtual CFileManager* GetFileManager() = 0;
  /// Reads "AUTOARRANGE" of the current solution: true only for "true".
  virtual bool IsAutoArrange() = 0;
  /// The document's store of the rack preferences (it lives as long as the
  /// document).
  virtual CRackPreferences* GetRackPreferences() = 0;
  /// The cabling choices of the current configuration's auto-connector; null
  /// while there is none.
  virtual CAutoConnectPreferences* GetAutoConnectPreferences() = 0;

  /// The text of a message key; false and the default text for a missing key.
  virtual bool GetMessageText(const std::string& key, std::string& text) = 0;
  /// The key's text with its "%s" words filled in order; false and the default
  /// text when the key is missing or the counts differ.
  virtual bool FormatMessageText(const std::string& key, std::vector<std::string> params,
                                 std::string& text) = 0;
  /// An OK box with the error icon; with `isKey` the text is a message key.
  virtual void ShowErrorMessage(const std::string& text, bool isKey) = 0;
  virtual void ShowInfoMessage(const std::string& text, bool isKey) = 0;
  virtual void ShowWarningMessage(const std::string& text, bool isKey) = 0;
  /// An OK/Cancel question; true only for OK. An unknown key shows the error box
  /// with the default text and answers false.
  virtual bool AskQuestion(const std::string& text, bool isKey) = 0;

  /// The current language name ("English").
  virtual std::string GetLanguage() = 0;
  /// A picture of "bitmaps\\" by file name from the document's cache; null when
  /// it cannot be read. The cache owns it.
  virtual CDib* LoadBitmapFile(const std::string& name) = 0;
  virtual void SetModifiedFlag(bool modified) = 0;
  virtual void SetDeferredModified(int flag) = 0;
  /// Shows the connections of the selected component in the explorer.
  virtual void ShowComponentConnections() = 0;
  /// Runs a document command (32798 Build, 32799 Validate).
  virtual void RunCommand(int commandId) = 0;
};
