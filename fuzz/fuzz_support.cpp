/*
 * Gives the fuzz targets one scratch folder per process, files and trees copied into it, a log
 * that discards its entries and a check that aborts. ScratchDir makes the folder on first use and
 * registers its removal, and the write and copy functions build their paths from it, so none of
 * them needs a setup call. Failures of the harness itself print to stderr and abort, whereas
 * TryWriteScratch returns false for a path that an input may spoil.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/log_file.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

std::string MakeScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "tovrin-fuzz-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a null.
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  return std::string(buffer.data()) + "/";
}

void RemoveScratchDir() {
  // With an error_code a failed removal does not throw out of the exit handler, which would end in
  // std::terminate.
  std::error_code ec;
  fs::remove_all(ScratchDir(), ec);
}

}  // namespace

const std::string& ScratchDir() {
  // Never destroyed: the removal at exit still needs the name.
  static const std::string* dir = [] {
    auto* made = new std::string(MakeScratchDir());
    std::atexit(RemoveScratchDir);
    return made;
  }();
  return *dir;
}

bool TryWriteScratch(const std::string& relative, std::string_view content) {
  const fs::path path = fs::path(ScratchDir()) / relative;
  // The result of making the folders is not tested: if the parent is missing, opening the stream
  // fails and the return value tells it.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out);
}

std::string WriteScratch(const std::string& relative, std::string_view content) {
  if (!TryWriteScratch(relative, content)) {
    std::fprintf(stderr, "cannot write %s\n", relative.c_str());
    std::abort();
  }
  return (fs::path(ScratchDir()) / relative).string();
}

std::string CopyToScratch(const std::string& sourceRelative, const std::string& relative) {
  std::ifstream in(std::string(TOVRIN_SOURCE_DIR) + "/" + sourceRelative, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", sourceRelative.c_str());
    std::abort();
  }
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return WriteScratch(relative, content);
}

std::string CopyTreeToScratch(const std::string& sourceRelative, const std::string& relative) {
  const fs::path to = fs::path(ScratchDir()) / relative;
  std::error_code ec;
  fs::create_directories(to, ec);
  fs::copy(std::string(TOVRIN_SOURCE_DIR) + "/" + sourceRelative, to,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "cannot copy %s: %s\n", sourceRelative.c_str(), ec.message().c_str());
    std::abort();
  }
  return to.string();
}

CLogFile& NullLog() {
  static CLogFile* log = [] {
    auto* made = new CLogFile("/dev/null", true);  // lives to the end of the process
    made->SetLevel(CLogFile::kDebug);
    return made;
  }();
  return *log;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
