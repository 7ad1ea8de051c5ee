#include "paths.h"

#include "platform/folder_handles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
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

std::string ResolvePath(std::string_view programPath, FileStatus& status, CFolderHandles* folders) {
  std::string path = WithForwardSlashes(programPath);
  status = FileStatus();
  if (path.empty()) return path;
  if (path.find("//") == std::string::npos) {
    struct stat st {};
    const auto look = [&](bool follow) {
      if (folders != nullptr) return folders->Look(path, st, follow);
      return follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    };
    // As above; one look tells both answers. A link to nothing names
    // itself as written all the same.
    if (look(true) == 0) {
      status = StatusFrom(st);
      return path;
    }
    if (look(false) == 0) return path;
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

std::string CanonicalPath(const std::string& path, PathFacts& known) {
  // The links one path may pass through, as the system allows.
  constexpr int kMaxLinks = 40;
  if (path.empty() || path.front() != '/') return {};
  // The components still to go, the next one last.
  std::vector<std::string> pending;
  const auto push = [&pending](std::string_view text) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
      const size_t slash = text.find('/', start);
      parts.emplace_back(text.substr(start, slash == std::string_view::npos ? slash : slash - start));
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    pending.insert(pending.end(), std::make_move_iterator(parts.rbegin()), std::make_move_iterator(parts.rend()));
  };
  push(path);
  std::string result;  // canonical so far; empty for the root
  bool folder = true;  // what `result` names is a folder
  int links = 0;
  while (!pending.empty()) {
    const std::string part = std::move(pending.back());
    pending.pop_back();
    // Whatever follows a component needs it to be a folder, even "." or "".
    if (!folder) return {};
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      result.erase(result.empty() ? 0 : result.rfind('/'));
      continue;
    }
    std::string next = result + '/' + part;
    if (const auto it = known.find(next); it != known.end()) {
      result = std::move(next);
      folder = it->second;
      continue;
    }
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return {};
      std::vector<char> target(static_cast<size_t>(st.st_size) + 1);
      const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
      // A link that changed under us is left to realpath.
      if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
      const std::string_view link(target.data(), static_cast<size_t>(n));
      if (link.front() == '/') result.clear();
      push(link);
      continue;
    }
    folder = S_ISDIR(st.st_mode);
    known.emplace(next, folder);
    result = std::move(next);
  }
  return result.empty() ? "/" : result;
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
