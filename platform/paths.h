// Paths as the program spells them ("Settings\\Dorvex.log", solution paths ending
// in "\\") and the real files they name on this system.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class CFolderHandles;

/// Turns a program path into a real one: every "\\" becomes "/", and each path
/// component that does not exist with its exact name is matched ignoring ASCII
/// case against the entries of its folder (an exact match always wins; among
/// several case-insensitive matches the smallest name in byte order is taken).
/// Components that match nothing are kept as written, so the result can name a
/// file that is about to be created. Never fails.
std::string ResolvePath(std::string_view programPath);

/// What a real path names, symbolic links followed, from one look.
struct FileStatus {
  bool exists = false;   // the path names something that could be looked at
  bool regular = false;  // and it is a regular file
  uint64_t size = 0;     // its size then, for a regular file
};

/// ResolvePath, also telling what the resolved path names. A path that names
/// something as written is looked at once for both answers, through
/// `folders` when given.
std::string ResolvePath(std::string_view programPath, FileStatus& status, CFolderHandles* folders = nullptr);

/// What `realPath` names; nothing exists when it cannot be looked at.
FileStatus StatusOf(const std::string& realPath);

/// What looks at the components of real paths found: for each component that
/// is no symbolic link, by its canonical path, whether it is a folder.
using PathFacts = std::map<std::string, bool, std::less<>>;

/// The canonical form of the absolute path `path`, as realpath(3) gives it:
/// no symbolic link, no "." or ".." component, no empty one. Components
/// found in `known` are not looked at again, and every component looked at
/// is added; keep it only as long as the file system may be taken not to
/// change. Empty text when it is not worked out here: a relative path, a
/// component missing or not a folder where one is needed, links nested too
/// deep, a path that cannot be looked at.
std::string CanonicalPath(const std::string& path, PathFacts& known);

/// The current working directory followed by "/"; "./" when it cannot be read.
std::string CurrentDirectory();

/// `dir` with a trailing "/" added unless it already ends in "/" or "\\";
/// an empty text stays empty.
std::string WithTrailingSeparator(std::string_view dir);

/// True when the (resolved) path names an existing regular file.
bool FileExists(const std::string& realPath);

/// The folder part of a real path ("a/b/c.xml" gives "a/b"; "c.xml" gives ".").
std::string DirectoryOf(const std::string& realPath);

/// The last component of a path written with "/" or "\\" separators.
std::string BaseName(std::string_view path);

/// ASCII case-insensitive equality (the program's names are ASCII).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
