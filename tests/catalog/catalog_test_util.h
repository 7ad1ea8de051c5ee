// Helpers of the catalog tests: a log written to a temporary folder and read
// back, definitions built by hand, and table files written around the shipped
// grammar.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/ddl.h"
#include "catalog/field.h"
#include "catalog/xml_attributes.h"
#include "foundation/log_file.h"
#include "tests/support/test_support.h"

namespace catalogtest {

inline std::string ShippedGrammar() {
  return std::string(TOVRIN_DATA_DIR) + "/GeneralPurpose/Database/CatalogTable.xsd";
}

/// A temporary folder with a log at Info level (Debug with `debug`).
class LogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_unique<CLogFile>(dir_.dir() + "test.log", false);
    log_->SetLevel(CLogFile::kInfo);
  }
  /// Everything logged so far.
  std::string LogText() const { return testsupport::ReadFile(dir_.dir() + "test.log"); }
  /// True when a line of the log ends with "<prefix><text>" for the level.
  bool Logged(int level, std::string_view text) const {
    const std::string wanted = std::string(CLogFile::Prefix(level)) + std::string(text);
    for (const std::string& line : testsupport::SplitLines(LogText())) {
      std::string l = line;
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (l.size() >= wanted.size() && l.compare(l.size() - wanted.size(), wanted.size(), wanted) == 0)
        return true;
    }
    return false;
  }
  /// True when an entry of the level holds `part` (messages with places).
  bool LoggedPart(int level, std::string_view part) const {
    const std::string wanted = std::string(CLogFile::Prefix(level)) + std::string(part);
    for (const std::string& line : testsupport::SplitLines(LogText())) {
      if (line.find(wanted) != std::string::npos) return true;
    }
    return false;
  }
  int CountLines(std::string_view part) const {
    int n = 0;
    for (const std::string& line : testsupport::SplitLines(LogText())) {
      if (line.find(part) != std::string::npos) ++n;
    }
    return n;
  }

  testsupport::TempDir dir_;
  std::unique_ptr<CLogFile> log_;
};

/// A top-level field definition made with setters.
inline std::unique_ptr<CTField> MakeField(std::string_view shortName, std::string_view type,
                                          CLogFile* log = nullptr) {
  auto f = std::make_unique<CTField>(log);
  f->SetName(std::string("Long ") + std::string(shortName));
  f->SetShortName(shortName);
  f->SetType(type);
  return f;
}

inline std::unique_ptr<CTAttribute> MakeAttribute(std::string_view shortName, std::string_view type,
                                                  CLogFile* log = nullptr) {
  auto a = std::make_unique<CTAttribute>(log);
  a->SetName(std::string("Long ") + std::string(shortName));
  a->SetShortName(shortName);
  a->SetType(type);
  return a;
}

/// A table file around `body` (DDL and DATA) that names the grammar at
/// `grammarRef`, with the given TABLE attributes.
inline std::string TableXml(std::string_view name, std::string_view templateName,
                            std::string_view body,
                            std::string_view grammarRef = "CatalogTable.xsd") {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"";
  xml += grammarRef;
  xml += "\" id=\"1\" name=\"";
  xml += name;
  xml += "\"";
  if (!templateName.empty()) {
    xml += " template=\"";
    xml += templateName;
    xml += "\"";
  }
  xml += ">\n";
  xml += body;
  xml += "\n</TABLE>\n";
  return xml;
}

}  // namespace catalogtest
