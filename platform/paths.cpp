#include "paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring case, or empty.
std::string FindIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (EqualsIgnoreCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(d);
  return best;
}

std::string WithForwardSlashes(std::string_view programPath) {
  std::string path(programPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

FileStatus StatusFrom(const struct stat& st) {
  FileStatus status;
  status.exists = true;
  status.regular = S_ISREG(st.st_mode);
  status.size = status.regular ? static_cast<uint64_t>(st.st_size) : 0;
  return status;
}

// Each component that does not exist with its exact name is matched ignoring
// case against the entries of its folder.
std::string Walk(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }

  const bool absolute = path.front() == '/';
  std::string result = absolute ? "/" : "";
  bool searching = true;  // once a component is missing, nothing below it exists
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part.empty()) {
      if (last && !result.empty() && result.back() != '/') result += '/';
      continue;
    }
    std::string name = part;
    if (searching && part != "." && part != "..") {
      const std::string dir = result.empty() ? "." : result;
      if (!Exists(result + part)) {
        std::string found = FindIgnoringCase(dir, part);
        if (found.empty())
          searching = false;
        else
          name = found;
      }
    }
    result += name;
    if (!last) result += '/';
  }
  return result;
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // ASCII only, whatever the locale the toolkit set: other bytes compare as
  // they are.
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::string ResolvePath(std::string_view programPath) {
  std::string path = WithForwardSlashes(programPath);
  if (path.empty()) return path;
  // A path that names something as written needs no walk: every folder on the
  // way exists with its exact name. (Written with "//", the walk would drop
  // the empty components.)
  if (path.find("//") == std::string::npos && Exists(path)) return path;
  return Walk(path);
}

std::string ResolvePath(std::string_view programPath, FileStatus& status) {
  std::string path = WithForwardSlashes(programPath);
  status = FileStatus();
  if (path.empty()) return path;
  if (path.find("//") == std::string::npos) {
    // As above; one look tells both answers. A link to nothing names
    // itself as written all the same.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      status = StatusFrom(st);
      return path;
    }
    if (Exists(path)) return path;
  }
  std::string resolved = Walk(path);
  status = StatusOf(resolved);
  return resolved;
}

FileStatus StatusOf(const std::string& realPath) {
  struct stat st {};
  if (::stat(realPath.c_str(), &st) != 0) return FileStatus();
  return StatusFrom(st);
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return "./";
    buf.resize(buf.size() * 2);
  }
  return WithTrailingSeparator(buf.data());
}

std::string WithTrailingSeparator(std::string_view dir) {
  std::string d(dir);
  if (!d.empty() && d.back() != '/' && d.back() != '\\') d += '/';
  return d;
}

bool FileExists(const std::string& realPath) {
  struct stat st {};
  return ::stat(realPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string DirectoryOf(const std::string& realPath) {
  const size_t slash = realPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return realPath.substr(0, slash);
}

std::string BaseName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace platform
