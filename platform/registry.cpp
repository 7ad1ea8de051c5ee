/*
 * Keeps the per-user and the machine-wide keys in two in-memory stores, loaded once by the
 * constructor. Reads and writes touch only these stores; a write or delete also marks its hive as
 * changed. Flush then turns each marked store into text and replaces its file, and the destructor
 * calls it a last time.
 */
#include "registry.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

#include <cstdlib>

#include "platform/atomic_file.h"

namespace platform {
namespace {

// "Software\\Vyk\\X\\" → "/Software/Vyk/X"
wxString GroupPath(const std::string& key) {
  // The leading "/" makes the path absolute, so a lookup does not depend on the store's current
  // group. An empty key ends up as "/", the root.
  std::string g = "/";
  for (char c : key) g += (c == '\\') ? '/' : c;
  while (g.size() > 1 && g.back() == '/') g.pop_back();
  return wxString::FromUTF8(g);
}

wxString EntryPath(const std::string& key, const std::string& value) {
  wxString group = GroupPath(key);
  // The root group already ends in "/": value "X" of an empty key becomes "/X", not "//X".
  if (!group.EndsWith("/")) group += "/";
  return group + wxString::FromUTF8(value);
}

// Read from a stream rather than by file name: no standard paths are consulted
// (so it works before the wx application exists) and saving stays ours.
std::unique_ptr<wxFileConfig> OpenStore(const std::string& file) {
  std::unique_ptr<wxFileConfig> cfg;
  if (wxFileName::FileExists(wxString::FromUTF8(file))) {
    wxFileInputStream in(wxString::FromUTF8(file));
    if (in.IsOk()) cfg = std::make_unique<wxFileConfig>(in, wxConvUTF8);
  }
  // A file that is missing or cannot be opened gives an empty store, so the result is never null
  // and Store can dereference it unchecked.
  if (cfg == nullptr) {
    wxStringInputStream empty(wxEmptyString);
    cfg = std::make_unique<wxFileConfig>(empty, wxConvUTF8);
  }
  // Values are stored as written: no environment expansion of "$" in paths.
  cfg->SetExpandEnvVars(false);
  return cfg;
}

// A variable that is set but empty counts as unset.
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
  // Only the first folder counts: "/a:/b" gives "/a/tovrin/machine.ini".
  if (colon != std::string::npos) dirs.resize(colon);
  return dirs + "/tovrin/machine.ini";
}

// Members are initialized in the order of their declaration, so the file names must stay declared
// before the stores opened from them.
CRegistry::CRegistry(std::string userFile, std::string machineFile)
    : userFile_(std::move(userFile)),
      machineFile_(std::move(machineFile)),
      user_(OpenStore(userFile_)),
      machine_(OpenStore(machineFile_)) {}

// The result is dropped here; a caller that must know whether saving worked calls Flush itself
// first.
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
  // The cast works modulo 2^32, so 0xFFFFFFFF comes back intact whether it was stored as
  // 4294967295 or, with a 32-bit long, as -1.
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool CRegistry::WriteString(RegistryHive hive, const std::string& key, const std::string& value,
                            const std::string& data) {
  MarkChanged(hive);
  return Store(hive).Write(EntryPath(key, value), wxString::FromUTF8(data));
}

bool CRegistry::WriteDword(RegistryHive hive, const std::string& key, const std::string& value,
                           std::uint32_t data) {
  MarkChanged(hive);
  return Store(hive).Write(EntryPath(key, value), static_cast<long>(data));
}

bool CRegistry::KeyExists(RegistryHive hive, const std::string& key) const {
  return Store(hive).HasGroup(GroupPath(key));
}

bool CRegistry::DeleteKey(RegistryHive hive, const std::string& key) {
  // Marked before the outcome is known, so even deleting a missing key makes the next Flush
  // rewrite the file.
  MarkChanged(hive);
  return Store(hive).DeleteGroup(GroupPath(key));
}

void CRegistry::MarkChanged(RegistryHive hive) {
  (hive == RegistryHive::CurrentUser ? userChanged_ : machineChanged_) = true;
}

namespace {

bool SaveStore(wxFileConfig& store, const std::string& file) {
  wxString text;
  wxStringOutputStream out(&text, wxConvUTF8);
  if (!store.Save(out, wxConvUTF8)) return false;
  const wxFileName name(wxString::FromUTF8(file));
  if (!name.DirExists() && !wxFileName::Mkdir(name.GetPath(), 0700, wxPATH_MKDIR_FULL)) return false;
  // The buffer must outlive the string_view that points into it.
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return platform::WriteFileAtomically(file, std::string_view(utf8.data(), utf8.length()));
}

}  // namespace

// Both stores are tried even if the first fails, and a failed one keeps its mark so that a later
// Flush tries again.
bool CRegistry::Flush() {
  bool ok = true;
  if (userChanged_) {
    if (SaveStore(*user_, userFile_)) userChanged_ = false;
    else ok = false;
  }
  if (machineChanged_) {
    if (SaveStore(*machine_, machineFile_)) machineChanged_ = false;
    else ok = false;
  }
  return ok;
}

}  // namespace platform
