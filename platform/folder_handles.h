// Folders held open while many files in them are looked at and opened (the
// files of a catalog load): each file is then found from its folder's handle,
// and the system does not walk every folder on the way again for every call.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

struct stat;

namespace platform {

/// Only for a time in which the folders are taken not to move: a file is
/// found in the folder that had its folder's name when the folder was first
/// asked for.
class CFolderHandles {
 public:
  CFolderHandles() = default;
  ~CFolderHandles();
  CFolderHandles(const CFolderHandles&) = delete;
  CFolderHandles& operator=(const CFolderHandles&) = delete;

  /// stat(2) of `realPath`, or lstat(2) without `follow`: 0, or -1 with
  /// errno set.
  int Look(const std::string& realPath, struct stat& st, bool follow);
  /// The file at `realPath` opened for reading (closed on exec), or -1 with
  /// errno set, as open(2) answers.
  int OpenForReading(const std::string& realPath);

 private:
  // The handle of the folder of an absolute `realPath`, with the name in it;
  // -1 when the file is to be found by its whole path.
  int FolderOf(const std::string& realPath, std::string& name);

  std::map<std::string, int, std::less<>> folders_;  // -1: could not be opened
};

}  // namespace platform
