#include "tovrin_app.h"

#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "catalog/database.h"
#include "foundation/ini.h"
#include "foundation/message_list.h"
#include "foundation/log_file.h"
#include "foundation/product.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/wx_prompt.h"

CTovrinApp::CTovrinApp() : prompt_(std::make_unique<platform::CWxPrompt>()) {}

CTovrinApp::~CTovrinApp() { ExitInstance(); }

void CTovrinApp::SetPrompt(std::unique_ptr<platform::IPrompt> prompt) { prompt_ = std::move(prompt); }

void CTovrinApp::SetRegistry(std::unique_ptr<platform::CRegistry> registry) {
  registry_ = std::move(registry);
}

std::string CTovrinApp::ReadInstallDirectory() const {
  std::string path;
  if (registry_ != nullptr &&
      registry_->ReadString(platform::RegistryHive::LocalMachine, product::kRegistryKey, "Path",
                            path) &&
      !path.empty())
    return platform::WithTrailingSeparator(path);
  return platform::CurrentDirectory();
}

void CTovrinApp::InitInstance(const std::string& appDirectory) {
  appDirectory_ = appDirectory;
  const std::string iniPath = appDirectory_ + "Settings\\dorvex_ini.xml";
  const std::string logPath = appDirectory_ + "Settings\\Dorvex.log";
  log_ = std::make_unique<CLogFile>(platform::ResolvePath(logPath), false);
  log_->SetLevel(CLogFile::kInfo);
  ini_ = std::make_unique<CIni>(iniPath, log_.get());
  ini_->SetValue("APPLICATION_PATH", appDirectory_);
}

bool CTovrinApp::LoadCatalog() {
  if (ini_->GetSolutionInfo().empty() || ini_->GetCountryInfo().empty()) {
    ini_->SetSolutionInfo(ini_->GetValue("SOLUTION"));
    ini_->SetCountryInfo(ini_->GetValue("COUNTRY"));
  }
  messages_ = std::make_unique<CMessageList>(log_.get(), appDirectory_, ini_.get(), prompt_.get());
  messages_->Load(ini_->GetLanguageInfo());
  database_ = std::make_unique<CDatabase>(log_.get());
  database_->SetServices(this, nullptr);
  if (database_->SetPathAndLoad(appDirectory_ + ini_->GetSolutionPath() + "Database\\",
                                ini_->GetCountryInfo()))
    return true;
  messages_->ShowError("ERR_MSG_UNABLE_TO_OPEN_DB_FILES");
  database_.reset();
  startupExitCode_ = 3;
  return false;
}

void CTovrinApp::ExitInstance() {
  CloseInfoFile();
  // The catalog goes first: its rows may refer to the services below.
  database_.reset();
  messages_.reset();
  if (ini_ != nullptr) ini_->Save();
  // The settings go before the log: a save retried by their destructor still
  // has a log to report to.
  ini_.reset();
  log_.reset();
}

bool CTovrinApp::OnInit() {
  SetAppName("tovrin");
  if (registry_ == nullptr)
    registry_ = std::make_unique<platform::CRegistry>(platform::DefaultUserRegistryFile(),
                                                      platform::DefaultMachineRegistryFile());
  InitInstance(ReadInstallDirectory());
  if (!LoadCatalog()) {
    ExitInstance();
    return false;
  }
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
  if (theme.Lower().Contains("highcontrast")) return true;
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  const wxColour caption = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
  const auto black = [](const wxColour& c) {
    return c.IsOk() && c.Red() == 0 && c.Green() == 0 && c.Blue() == 0;
  };
  return black(window) || black(caption);
}

bool CTovrinApp::OpenInfoFile() {
  CloseInfoFile();
  infoFile_.open("CompInfo.txt", std::ios::out | std::ios::trunc | std::ios::binary);
  return infoFile_.is_open();
}

void CTovrinApp::CloseInfoFile() {
  if (infoFile_.is_open()) infoFile_.close();
}

void CTovrinApp::WriteInfoText(const std::string& text) {
  if (infoFile_.is_open()) infoFile_ << text;
}

void CTovrinApp::WriteInfoNewLine() {
  if (infoFile_.is_open()) infoFile_ << '\n';
}
