#include "platform/folder_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

CFolderHandles::~CFolderHandles() {
  for (const auto& [folder, fd] : folders_)
    if (fd >= 0) ::close(fd);
}

int CFolderHandles::FolderOf(const std::string& realPath, std::string& name) {
  if (realPath.empty() || realPath.front() != '/') return -1;
  const size_t slash = realPath.rfind('/');
  name.assign(realPath, slash + 1);
  // A folder itself ("a/", "a/.", "a/..") is found by its whole path.
  if (name.empty() || name == "." || name == "..") return -1;
  const std::string_view folder = std::string_view(realPath).substr(0, slash == 0 ? 1 : slash);
  auto it = folders_.find(folder);
  if (it == folders_.end()) {
    // A handle that only finds what is in the folder: nothing is opened, and
    // what may be found is what a whole path would find.
    const int fd = ::open(std::string(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    it = folders_.emplace(std::string(folder), fd).first;
  }
  return it->second;
}

int CFolderHandles::Look(const std::string& realPath, struct stat& st, bool follow) {
  std::string name;
  const int folder = FolderOf(realPath, name);
  if (folder < 0) return follow ? ::stat(realPath.c_str(), &st) : ::lstat(realPath.c_str(), &st);
  return ::fstatat(folder, name.c_str(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW);
}

int CFolderHandles::OpenForReading(const std::string& realPath) {
  std::string name;
  const int folder = FolderOf(realPath, name);
  if (folder < 0) return ::open(realPath.c_str(), O_RDONLY | O_CLOEXEC);
  return ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace platform
