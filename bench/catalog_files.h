// Writing generated catalogs for the benchmarks: table files around the
// shipped grammar, in a folder of the system's temporary folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace benchcatalog {

/// A fresh folder below the temporary folder holding the shipped grammars.
inline std::filesystem::path FreshCatalogFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / name;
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

}  // namespace benchcatalog
