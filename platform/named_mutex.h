// A lock shared by every running instance of the user: an advisory flock on a
// lock file named after the mutex.
#pragma once

#include <string>

namespace platform {

/// Where the lock file of a named mutex lives: $XDG_RUNTIME_DIR, else /tmp,
/// followed by the name and the user id (so two users never share a lock).
std::string LockFilePath(const std::string& name);

class CNamedMutex {
 public:
  /// Remembers the name; the lock file is opened on the first Lock.
  explicit CNamedMutex(std::string name);
  ~CNamedMutex();
  CNamedMutex(const CNamedMutex&) = delete;
  CNamedMutex& operator=(const CNamedMutex&) = delete;

  /// Waits without limit for the lock. False when the lock file cannot be
  /// opened; the caller then goes on unlocked, as a single instance would.
  bool Lock();
  /// Releases a lock taken by Lock; harmless when not held.
  void Unlock();
  bool IsLocked() const { return locked_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  int fd_ = -1;
  bool locked_ = false;
};

/// Holds a CNamedMutex for one scope.
class CNamedMutexLock {
 public:
  explicit CNamedMutexLock(CNamedMutex& m) : m_(m) { m_.Lock(); }
  ~CNamedMutexLock() { m_.Unlock(); }
  CNamedMutexLock(const CNamedMutexLock&) = delete;
  CNamedMutexLock& operator=(const CNamedMutexLock&) = delete;

 private:
  CNamedMutex& m_;
};

}  // namespace platform
