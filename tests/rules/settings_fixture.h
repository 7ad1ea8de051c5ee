// A settings file of a test: a copy of the shipped one (with its grammar) in a
// folder of its own, optionally with other build keys, read through CIni; and
// a document that serves a catalog.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/ini.h"
#include "foundation/log_file.h"
#include "null_doc_services.h"
#include "test_support.h"

namespace rulestest {

/// The shipped build keys of a settings file, replaced by `buildKeys` (lines
/// of root-level values).
inline std::string SettingsWithBuildKeys(const std::string& buildKeys) {
  std::string text = testsupport::ReadFile(std::string(TOVRIN_DATA_DIR) + "/Settings/dorvex_ini.xml");
  const auto begin = text.find("  <RACK V=");
  const auto end = text.find("  <!-- Connection kinds");
  EXPECT_NE(begin, std::string::npos);
  EXPECT_NE(end, std::string::npos);
  if (begin == std::string::npos || end == std::string::npos) return text;
  return text.replace(begin, end - begin, buildKeys + "\n");
}

/// A document that only serves a catalog (for the catalog's offers of the
/// preference dialogs).
class CCatalogDocument : public testsupport::CNullDocServices {
 public:
  CDatabase* GetDatabase() override { return database; }
  CDatabase* database = nullptr;
};

class CSettingsCopy {
 public:
  /// The shipped settings, as they are.
  CSettingsCopy() : log_(tmp_.dir() + "settings.log", false) { Reset(""); }
  /// A fresh file; `buildKeys` (when not empty) replaces the shipped build keys.
  void Reset(const std::string& buildKeys) {
    ini_.reset();
    tmp_.Write("Settings/dorvex_ini.xsd",
               testsupport::ReadFile(std::string(TOVRIN_DATA_DIR) + "/Settings/dorvex_ini.xsd"));
    const std::string text = buildKeys.empty()
                                 ? testsupport::ReadFile(std::string(TOVRIN_DATA_DIR) + "/Settings/dorvex_ini.xml")
                                 : SettingsWithBuildKeys(buildKeys);
    path_ = tmp_.Write("Settings/dorvex_ini.xml", text);
    ini_ = std::make_unique<CIni>(path_, &log_);
  }
  CIni& Ini() { return *ini_; }
  const std::string& Path() const { return path_; }
  /// The file as it is on disk.
  std::string Text() const { return testsupport::ReadFile(path_); }
  /// Saves the settings, then the file as it is on disk.
  std::string Saved() {
    EXPECT_TRUE(ini_->Save());
    return Text();
  }

 private:
  testsupport::TempDir tmp_;
  CLogFile log_;
  std::string path_;
  std::unique_ptr<CIni> ini_;
};

}  // namespace rulestest
