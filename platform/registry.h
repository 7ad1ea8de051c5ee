// The program's registry: per-user and machine-wide keys kept in two
// wxFileConfig files, addressed by the program's own key paths
// ("Software\\Vyk\\Vyk Orvanta Plenwick v3\\WndState\\PictureFrame") and value names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class wxFileConfig;

namespace platform {

enum class RegistryHive { CurrentUser, LocalMachine };

/// $XDG_CONFIG_HOME (default ~/.config) followed by "/tovrin/registry.ini".
std::string DefaultUserRegistryFile();
/// The first folder of $XDG_CONFIG_DIRS (default /etc/xdg) followed by
/// "/tovrin/machine.ini": written by the installation, read by the program.
std::string DefaultMachineRegistryFile();

class CRegistry {
 public:
  CRegistry(std::string userFile, std::string machineFile);
  ~CRegistry();  // writes pending per-user changes
  CRegistry(const CRegistry&) = delete;
  CRegistry& operator=(const CRegistry&) = delete;

  /// False (and `out` untouched) when the key or the value is missing.
  bool ReadString(RegistryHive hive, const std::string& key, const std::string& value,
                  std::string& out) const;
  bool ReadDword(RegistryHive hive, const std::string& key, const std::string& value,
                 std::uint32_t& out) const;
  /// Creates the key when it is missing. False when the store cannot be written.
  bool WriteString(RegistryHive hive, const std::string& key, const std::string& value,
                   const std::string& data);
  bool WriteDword(RegistryHive hive, const std::string& key, const std::string& value,
                  std::uint32_t data);
  bool KeyExists(RegistryHive hive, const std::string& key) const;
  /// Removes a key with its values and subkeys; false when it did not exist.
  bool DeleteKey(RegistryHive hive, const std::string& key);
  /// Writes both stores to their files now.
  bool Flush();
  /// The file that holds the machine-wide keys.
  const std::string& GetMachineFile() const { return machineFile_; }

 private:
  wxFileConfig& Store(RegistryHive hive) const;
  void MarkChanged(RegistryHive hive);
  std::string userFile_;
  std::string machineFile_;
  bool userChanged_ = false;
  bool machineChanged_ = false;
  std::unique_ptr<wxFileConfig> user_;
  std::unique_ptr<wxFileConfig> machine_;
};

}  // namespace platform
