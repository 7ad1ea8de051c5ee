// A whole catalog folder: the table list, the tables it names and the menu,
// given as one bundle of files, each opened by a line "==> path <==" (the form
// `tail` prints for several files). The catalog is loaded for the country
// "W_W" with the shipped grammars; whatever it kept, loaded or not, is read
// afterwards: every row of the global index found again, every table's rows,
// the connector types and the menu tree.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/database.h"
#include "catalog/xml_db.h"
#include "foundation/log_file.h"
#include "fuzz/catalog_walk.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr std::string_view kOpen = "==> ";
constexpr std::string_view kClose = " <==";
// A bundle names at most this many files, each at most this many folders deep.
constexpr std::size_t kMaxFiles = 64;
constexpr std::size_t kMaxDepth = 4;

struct BundleFile {
  std::string path;
  std::string_view content;
};

// A relative path of plain names: no "..", no absolute path, no grammar (the
// shipped ones stay in place), nothing the folder could not hold.
bool IsPlainPath(std::string_view path) {
  if (path.empty() || path.size() > 200 || path.front() == '/' || path.back() == '/') return false;
  std::size_t depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || ++depth > kMaxDepth) return false;
    for (char c : part) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
      if (!plain) return false;
    }
    start = end + 1;
  }
  return !path.ends_with(".xsd");
}

std::vector<BundleFile> SplitBundle(std::string_view bundle) {
  struct Header {
    std::size_t start;         // of the header line
    std::size_t contentStart;  // after it
    std::string_view path;
  };
  std::vector<Header> headers;
  for (std::size_t at = 0; at < bundle.size();) {
    std::size_t end = bundle.find('\n', at);
    if (end == std::string_view::npos) end = bundle.size();
    const std::string_view line = bundle.substr(at, end - at);
    if (line.size() > kOpen.size() + kClose.size() && line.starts_with(kOpen) &&
        line.ends_with(kClose)) {
      headers.push_back({at, std::min(end + 1, bundle.size()),
                         line.substr(kOpen.size(), line.size() - kOpen.size() - kClose.size())});
    }
    at = end + 1;
  }
  std::vector<BundleFile> files;
  for (std::size_t i = 0; i < headers.size() && files.size() < kMaxFiles; ++i) {
    const std::size_t end = i + 1 < headers.size() ? headers[i + 1].start : bundle.size();
    if (!IsPlainPath(headers[i].path)) continue;
    files.push_back({std::string(headers[i].path),
                     bundle.substr(headers[i].contentStart, end - headers[i].contentStart)});
  }
  return files;
}

// Empties the catalog folder of everything but the grammars.
void ClearCatalogFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fuzz::ScratchDir() + "db", ec)) {
    if (entry.path().extension() != ".xsd") fs::remove_all(entry.path(), ec);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* grammar : {"CatalogTable.xsd", "TableList.xsd", "Menu.xsd"}) {
    fuzz::CopyToScratch(std::string("data/GeneralPurpose/Database/") + grammar,
                        std::string("db/") + grammar);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ClearCatalogFolder();
  // A path that cannot be written (a file of the bundle where another needs a
  // folder) leaves that file out, as a catalog folder could not hold both.
  for (const BundleFile& file : SplitBundle(fuzz::AsText(data, size)))
    fuzz::TryWriteScratch("db/" + file.path, file.content);
  {
    CDatabase database(&fuzz::NullLog());
    database.SetPathAndLoad(fuzz::ScratchDir() + "db/", "W_W");
    fuzz::WalkGlobalIndex(database);
    for (const CTXmlDb* table : database.GetTablesInLoadOrder()) {
      if (table->GetRows() == nullptr) continue;
      for (const CTXmlBase* row : *table->GetRows()) (void)row->GetValue("gid");
    }
    (void)database.GetConnectorTypes().size();
    fuzz::WalkMenu(database.GetMenuRoot());
  }
  return 0;
}
