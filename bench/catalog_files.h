// Writing generated catalogs for the benchmarks: table files around the
// shipped grammar, in a folder of the run's own folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"

namespace benchcatalog {

/// A fresh folder below the run's folder holding the shipped grammars.
inline std::filesystem::path FreshCatalogFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path base = benchsupport::RunFolder() / name;
  fs::remove_all(base);
  fs::create_directories(base);
  for (const char* g : {"CatalogTable.xsd", "TableList.xsd", "Menu.xsd"})
    fs::copy_file(fs::path(TOVRIN_DATA_DIR) / "GeneralPurpose/Database" / g, base / g);
  return base;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

/// The opening of a table file one folder below the grammars.
inline std::string TableHead(const std::string& name, const std::string& templ) {
  return "<?xml version=\"1.0\"?>\n<TABLE xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"../CatalogTable.xsd\" name=\"" + name + "\"" +
         (templ.empty() ? "" : " template=\"" + templ + "\"") + ">\n";
}

/// Every catalog file below `base` (a catalog folder with its grammars at the
/// top) with the grammar of its kind, in path order: what one load reads.
inline std::vector<std::pair<std::string, std::string>> CatalogFiles(const std::filesystem::path& base) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(base)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    const std::string name = entry.path().filename().string();
    const char* grammar = name == "TableList.xml" ? "TableList.xsd" : name == "Menu.xml" ? "Menu.xsd" : "CatalogTable.xsd";
    files.emplace_back(entry.path().string(), (base / grammar).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace benchcatalog
