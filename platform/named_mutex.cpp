/*
 * Turns a mutex name into a per-user lock file and holds an exclusive flock on it. The first Lock
 * opens the descriptor, which stays open across Unlock for reuse until the destructor closes it.
 */
#include "named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

std::string LockFilePath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = (runtime != nullptr && *runtime != '\0') ? runtime : "/tmp";
  return dir + "/" + name + "." + std::to_string(::getuid()) + ".lock";
}

CNamedMutex::CNamedMutex(std::string name) : name_(std::move(name)) {}

CNamedMutex::~CNamedMutex() {
  Unlock();
  if (fd_ >= 0) ::close(fd_);
}

bool CNamedMutex::Lock() {
  // Locks are not counted: however often Lock is called, one Unlock releases.
  if (locked_) return true;
  if (fd_ < 0) {
    // O_NOFOLLOW: a link planted in a shared /tmp must not redirect the open.
    fd_ = ::open(LockFilePath(name_).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
  }
  int rc;
  // A signal can interrupt the wait, so EINTR starts it again.
  do {
    rc = ::flock(fd_, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  locked_ = rc == 0;
  return locked_;
}

void CNamedMutex::Unlock() {
  if (!locked_) return;
  ::flock(fd_, LOCK_UN);
  locked_ = false;
}

}  // namespace platform
