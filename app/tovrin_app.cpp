/*
 * Runs the program's start and shutdown around services that build on each other: log, settings,
 * messages, catalog. OnInit chooses the application directory, then runs InitInstance,
 * CheckSettings and LoadCatalog in that order, each needing what the one before created. A failed
 * check or load shows an error, sets the start-up exit code and tears down what exists.
 * ExitInstance releases the services in reverse and may run again, as the failed start, OnExit and
 * the destructor each call it.
 */
#include "tovrin_app.h"

#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "catalog/database.h"
#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "foundation/message_list.h"
#include "foundation/product.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/wx_prompt.h"

namespace {

constexpr const char* kIniFile = "Settings\\dorvex_ini.xml";
constexpr const char* kLogFile = "Settings\\Dorvex.log";
// The language whose message file a start without readable settings reads.
constexpr const char* kFallbackLanguage = "English";

// The start-up failures in English, word for word as in the English message
// file (its line-break marker written as CR LF), for an application directory
// without readable messages. A test keeps the two in step.
struct CBuiltInText {
  std::string_view key;
  std::string_view text;
};
// The "%s" words of a text must match its caller's params in number and order. Both directory
// texts take folder, registry key and machine file, the two settings texts take the settings path,
// and the catalog text takes none.
constexpr CBuiltInText kBuiltInTexts[] = {
    {"ERR_MSG_APPLICATION_DIRECTORY_FROM_KEY",
     "The program cannot start: the folder %s is not its application directory, as it has no "
     "settings file Settings/dorvex_ini.xml. The folder is named by the value Path of the machine "
     "key %s in %s.\r\nSet that value to the program's application directory (after a build from "
     "source that is build/appdir), or remove the value and start the program from its "
     "application directory."},
    {"ERR_MSG_NO_APPLICATION_DIRECTORY",
     "The program cannot start: the current folder %s is not its application directory, as it has "
     "no settings file Settings/dorvex_ini.xml.\r\nThe program takes its application directory "
     "from the value Path of the machine key %s in %s and, as that is not set, from the current "
     "folder. Start the program from its application directory (after a build from source that is "
     "build/appdir, where scripts/run.sh starts it), or set the value Path to that folder."},
    {"ERR_MSG_SETTINGS_MISSING",
     "The program cannot start: its settings file %s is missing.\r\nRestore the file from the "
     "copy that comes with the program (data/Settings/dorvex_ini.xml; a build copies it into place "
     "when the file is missing) or reinstall the program, then start it again."},
    {"ERR_MSG_SETTINGS_UNREADABLE",
     "The program cannot start: its settings file %s is empty or damaged. The file was left as it "
     "is; the log Dorvex.log beside it says where reading failed.\r\nRestore the file from the "
     "copy that comes with the program (data/Settings/dorvex_ini.xml; delete the damaged file and "
     "build again to have it copied into place) or reinstall the program, then start it again."},
    {"ERR_MSG_UNABLE_TO_OPEN_DB_FILES",
     "The component catalog could not be opened, so the program will close.\r\nCheck that the "
     "catalog files of the current solution and country are installed, then start the program "
     "again."},
};

// A folder as the user reads it: without the separator that ends it.
std::string FolderText(const std::string& dir) {
  // At least one character is kept, so "/" stays "/" while "/opt/app//" becomes "/opt/app".
  std::string text = dir;
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

}  // namespace

CTovrinApp::CTovrinApp() : prompt_(std::make_unique<platform::CWxPrompt>()) {}

CTovrinApp::~CTovrinApp() { ExitInstance(); }

// LoadCatalog passes the raw pointer of the current prompt to the message list, so a replacement
// belongs before that call.
void CTovrinApp::SetPrompt(std::unique_ptr<platform::IPrompt> prompt) { prompt_ = std::move(prompt); }

void CTovrinApp::SetRegistry(std::unique_ptr<platform::CRegistry> registry) {
  registry_ = std::move(registry);
}

// An empty value counts as a missing one, and path is written only on success. CheckSettings
// relies on the same answer to tell a wrong key from a wrong current folder.
bool CTovrinApp::ReadInstallKey(std::string& path) const {
  std::string value;
  if (registry_ == nullptr ||
      !registry_->ReadString(platform::RegistryHive::LocalMachine, product::kRegistryKey, "Path",
                             value) ||
      value.empty())
    return false;
  path = value;
  return true;
}

// File names are appended to this result as they are, so a value taken from the key gets its
// separator here. Whether the folder exists is not tested; CheckSettings finds that out.
std::string CTovrinApp::ReadInstallDirectory() const {
  std::string path;
  return ReadInstallKey(path) ? platform::WithTrailingSeparator(path)
                              : platform::CurrentDirectory();
}

void CTovrinApp::InitInstance(const std::string& appDirectory) {
  appDirectory_ = appDirectory;
  // The log comes first because the settings, and later the messages and the catalog, receive its
  // raw pointer.
  log_ = std::make_unique<CLogFile>(platform::ResolvePath(appDirectory_ + kLogFile), false);
  log_->SetLevel(CLogFile::kInfo);
  ini_ = std::make_unique<CIni>(appDirectory_ + kIniFile, log_.get());
  ini_->SetValue("APPLICATION_PATH", appDirectory_);
}

// Needs InitInstance first, as ini_ is used unchecked. What exists on disk then picks the text: a
// settings file that is there but unreadable, a Settings folder without the file, or neither.
bool CTovrinApp::CheckSettings() {
  if (ini_->IsReadable()) return true;
  const std::string iniFile = platform::ResolvePath(appDirectory_ + kIniFile);
  // With an error code, is_directory answers false instead of throwing, so a folder that cannot be
  // examined is reported like an absent one.
  std::error_code ignored;
  if (platform::FileExists(iniFile)) {
    ShowStartupError("ERR_MSG_SETTINGS_UNREADABLE", {iniFile});
  } else if (std::filesystem::is_directory(platform::ResolvePath(appDirectory_ + "Settings"),
                                           ignored)) {
    ShowStartupError("ERR_MSG_SETTINGS_MISSING", {iniFile});
  } else {
    // No settings folder at all: most likely started from the wrong folder.
    std::string keyPath;
    const std::string machineFile =
        registry_ != nullptr ? registry_->GetMachineFile() : std::string();
    // keyPath serves only as a probe for which text fits; the folder shown is appDirectory_, the
    // one in use.
    ShowStartupError(ReadInstallKey(keyPath) ? "ERR_MSG_APPLICATION_DIRECTORY_FROM_KEY"
                                             : "ERR_MSG_NO_APPLICATION_DIRECTORY",
                     {FolderText(appDirectory_),
                      std::string("HKEY_LOCAL_MACHINE\\") + product::kRegistryKey, machineFile});
  }
  // The code is static, so main can still read it after wxEntry has destroyed the application
  // object, and returns it in place of wxEntry's result.
  startupExitCode_ = 3;
  return false;
}

std::string CTovrinApp::GetStartupText(const std::string& key,
                                       const std::vector<std::string>& params) const {
  std::string text;
  // Each attempt starts from a fresh copy of params, so nothing an earlier attempt did to the list
  // reaches the next.
  std::vector<std::string> items = params;
  if (messages_ != nullptr && messages_->GetFormattedText(key, items, text)) return text;
  // This list gets neither settings nor prompt, since it must work when the settings are what
  // failed.
  CMessageList english(log_.get(), appDirectory_, nullptr, nullptr);
  english.Load(kFallbackLanguage);
  items = params;
  if (english.GetFormattedText(key, items, text)) return text;
  const auto* builtIn = std::find_if(std::begin(kBuiltInTexts), std::end(kBuiltInTexts),
                                     [&key](const CBuiltInText& t) { return t.key == key; });
  if (builtIn == std::end(kBuiltInTexts)) return CMessageList::kDefaultText;
  items = params;
  // FormatText takes the text as the first item and its values after it: for
  // ERR_MSG_SETTINGS_MISSING, the text and then the settings path.
  items.insert(items.begin(), std::string(builtIn->text));
  CMessageList::FormatText(items, text);
  return text;
}

void CTovrinApp::ShowStartupError(const std::string& key, const std::vector<std::string>& params) {
  const std::string text = GetStartupText(key, params);
  if (log_ != nullptr) log_->Log(CLogFile::kFatal, "CTovrinApp::OnInit %s", text);
  // Without an application directory there is no log: the terminal is the trace.
  std::cerr << product::kTitle << ": " << text << std::endl;
  if (prompt_ != nullptr) prompt_->Show(platform::PromptStyle::Error, product::kTitle, text);
}

bool CTovrinApp::LoadCatalog() {
  // One empty entry is enough to set both again, so solution and country are replaced as a pair.
  if (ini_->GetSolutionInfo().empty() || ini_->GetCountryInfo().empty()) {
    ini_->SetSolutionInfo(ini_->GetValue("SOLUTION"));
    ini_->SetCountryInfo(ini_->GetValue("COUNTRY"));
  }
  // The messages are loaded before the catalog so that a catalog failure below can be told in the
  // user's language.
  messages_ = std::make_unique<CMessageList>(log_.get(), appDirectory_, ini_.get(), prompt_.get());
  messages_->Load(ini_->GetLanguageInfo());
  database_ = std::make_unique<CDatabase>(log_.get());
  database_->SetServices(this, nullptr);
  if (database_->SetPathAndLoad(appDirectory_ + ini_->GetSolutionPath() + "Database\\",
                                ini_->GetCountryInfo()))
    return true;
  // Dropped before the error is shown, so GetDatabase answers null after a failed load.
  database_.reset();
  ShowStartupError("ERR_MSG_UNABLE_TO_OPEN_DB_FILES", {});
  startupExitCode_ = 3;
  return false;
}

void CTovrinApp::ExitInstance() {
  CloseInfoFile();
  // The catalog goes first: its rows may refer to the services below.
  database_.reset();
  messages_.reset();
  // The pointer is null when an earlier call has already cleaned up or InitInstance never ran.
  if (ini_ != nullptr) ini_->Save();
  // The settings go before the log: a save retried by their destructor still
  // has a log to report to.
  ini_.reset();
  log_.reset();
}

bool CTovrinApp::OnInit() {
  SetAppName("tovrin");
  // A registry set beforehand is kept. It must exist before ReadInstallDirectory, which would
  // otherwise fall back to the current directory.
  if (registry_ == nullptr)
    registry_ = std::make_unique<platform::CRegistry>(platform::DefaultUserRegistryFile(),
                                                      platform::DefaultMachineRegistryFile());
  startupExitCode_ = 0;
  InitInstance(ReadInstallDirectory());
  if (!CheckSettings() || !LoadCatalog()) {
    // wxWidgets does not call OnExit after OnInit returns false, so the services are released
    // here.
    ExitInstance();
    return false;
  }
  // The frame is a plain pointer because wxWidgets destroys top-level windows itself; deleting it
  // here as well would free it twice.
  mainFrame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(product::kTitle),
                           wxDefaultPosition, wxSize(1024, 768));
  SetTopWindow(mainFrame_);
  mainFrame_->Maximize();
  mainFrame_->Show();
  return true;
}

int CTovrinApp::OnExit() {
  ExitInstance();
  registry_.reset();
  return wxApp::OnExit();
}

bool CTovrinApp::IsHighContrast() const {
  // GTK has no high-contrast switch of its own: the desktop selects a
  // high-contrast theme, which also paints windows or captions black.
  const wxString theme = wxGetenv("GTK_THEME");
  // Lower-casing first lets "HighContrast" and "HighContrastInverse" both match.
  if (theme.Lower().Contains("highcontrast")) return true;
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  const wxColour caption = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
  const auto black = [](const wxColour& c) {
    // Only exact black counts, so a dark theme with a window colour of 30, 30, 30 is not taken for
    // high contrast.
    return c.IsOk() && c.Red() == 0 && c.Green() == 0 && c.Blue() == 0;
  };
  return black(window) || black(caption);
}

bool CTovrinApp::OpenInfoFile() {
  // Opening a stream that is already open fails, so a file left from an earlier call is closed
  // first.
  CloseInfoFile();
  infoFile_.open("CompInfo.txt", std::ios::out | std::ios::trunc | std::ios::binary);
  return infoFile_.is_open();
}

void CTovrinApp::CloseInfoFile() {
  if (infoFile_.is_open()) infoFile_.close();
}

// Without an open file the text is dropped silently, so callers need not check whether
// OpenInfoFile succeeded.
void CTovrinApp::WriteInfoText(const std::string& text) {
  if (infoFile_.is_open()) infoFile_ << text;
}

void CTovrinApp::WriteInfoNewLine() {
  if (infoFile_.is_open()) infoFile_ << '\n';
}
