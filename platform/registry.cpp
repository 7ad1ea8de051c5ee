#include "registry.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

#include <cstdlib>

namespace platform {
namespace {

// "Software\\Vyk\\X\\" → "/Software/Vyk/X"
wxString GroupPath(const std::string& key) {
  std::string g = "/";
  for (char c : key) g += (c == '\\') ? '/' : c;
  while (g.size() > 1 && g.back() == '/') g.pop_back();
  return wxString::FromUTF8(g);
}

wxString EntryPath(const std::string& key, const std::string& value) {
  wxString group = GroupPath(key);
  if (!group.EndsWith("/")) group += "/";
  return group + wxString::FromUTF8(value);
}

std::unique_ptr<wxFileConfig> OpenStore(const std::string& file) {
  auto cfg = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, wxString::FromUTF8(file),
                                            wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  // Values are stored as written: no environment expansion of "$" in paths.
  cfg->SetExpandEnvVars(false);
  return cfg;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : fallback;
}

}  // namespace

std::string DefaultUserRegistryFile() {
  const std::string home = EnvOr("HOME", ".");
  return EnvOr("XDG_CONFIG_HOME", home + "/.config") + "/tovrin/registry.ini";
}

std::string DefaultMachineRegistryFile() {
  std::string dirs = EnvOr("XDG_CONFIG_DIRS", "/etc/xdg");
  const size_t colon = dirs.find(':');
  if (colon != std::string::npos) dirs.resize(colon);
  return dirs + "/tovrin/machine.ini";
}

CRegistry::CRegistry(std::string userFile, std::string machineFile)
    : user_(OpenStore(userFile)), machine_(OpenStore(machineFile)) {
  const wxFileName dir(wxString::FromUTF8(userFile));
  if (!dir.DirExists()) wxFileName::Mkdir(dir.GetPath(), 0700, wxPATH_MKDIR_FULL);
}

CRegistry::~CRegistry() { Flush(); }

wxFileConfig& CRegistry::Store(RegistryHive hive) const {
  return hive == RegistryHive::CurrentUser ? *user_ : *machine_;
}

bool CRegistry::ReadString(RegistryHive hive, const std::string& key, const std::string& value,
                           std::string& out) const {
  wxString s;
  if (!Store(hive).Read(EntryPath(key, value), &s)) return false;
  out = s.utf8_string();
  return true;
}

bool CRegistry::ReadDword(RegistryHive hive, const std::string& key, const std::string& value,
                          std::uint32_t& out) const {
  long v = 0;
  if (!Store(hive).Read(EntryPath(key, value), &v)) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool CRegistry::WriteString(RegistryHive hive, const std::string& key, const std::string& value,
                            const std::string& data) {
  return Store(hive).Write(EntryPath(key, value), wxString::FromUTF8(data));
}

bool CRegistry::WriteDword(RegistryHive hive, const std::string& key, const std::string& value,
                           std::uint32_t data) {
  return Store(hive).Write(EntryPath(key, value), static_cast<long>(data));
}

bool CRegistry::KeyExists(RegistryHive hive, const std::string& key) const {
  return Store(hive).HasGroup(GroupPath(key));
}

bool CRegistry::DeleteKey(RegistryHive hive, const std::string& key) {
  return Store(hive).DeleteGroup(GroupPath(key));
}

bool CRegistry::Flush() {
  const bool u = user_->Flush();
  const bool m = machine_->Flush();
  return u && m;
}

}  // namespace platform
