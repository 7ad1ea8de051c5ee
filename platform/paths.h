// Paths as the program spells them ("Settings\\Dorvex.log", solution paths ending
// in "\\") and the real files they name on this system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Turns a program path into a real one: every "\\" becomes "/", and each path
/// component that does not exist with its exact name is matched ignoring ASCII
/// case against the entries of its folder (an exact match always wins; among
/// several case-insensitive matches the smallest name in byte order is taken).
/// Components that match nothing are kept as written, so the result can name a
/// file that is about to be created. Never fails.
std::string ResolvePath(std::string_view programPath);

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
