#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "paths.h"

namespace platform {
namespace {

std::atomic<long> g_failAfter{-1};

void SetError(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what + ": " + std::strerror(errno);
}

}  // namespace

void FailAtomicWritesAfterForTesting(long bytesAllowed) { g_failAfter = bytesAllowed; }

bool WriteFileAtomically(const std::string& realPath, std::string_view bytes, std::string* error) {
  // Renaming over a file needs only its folder to be writable, so a target the
  // user may not write is refused here as a plain write would refuse it. A file
  // without any write bit was made read-only on purpose: kept even for root.
  struct stat st {};
  const bool exists = ::stat(realPath.c_str(), &st) == 0;
  if (exists && S_ISREG(st.st_mode)) {
    const bool noWriteBit = (st.st_mode & 0222) == 0;
    if (noWriteBit || ::access(realPath.c_str(), W_OK) != 0) {
      if (noWriteBit) errno = EACCES;
      SetError(error, "cannot replace " + realPath);
      return false;
    }
  }

  std::string pattern = DirectoryOf(realPath) + "/." + BaseName(realPath) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    SetError(error, "cannot create a temporary file beside " + realPath);
    return false;
  }
  const std::string tmp(name.data());

  // Keep the mode of the file being replaced; a new file gets the usual 0644.
  ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644);

  size_t limit = bytes.size();
  const long failAfter = g_failAfter.load();
  if (failAfter >= 0 && static_cast<size_t>(failAfter) < limit) limit = static_cast<size_t>(failAfter);

  bool ok = true;
  size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && limit < bytes.size()) {
    errno = ENOSPC;
    ok = false;
  }
  if (!ok) SetError(error, "cannot write " + tmp);
  if (ok && ::fsync(fd) != 0) {
    SetError(error, "cannot flush " + tmp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    SetError(error, "cannot close " + tmp);
    ok = false;
  }
  if (ok && ::rename(tmp.c_str(), realPath.c_str()) != 0) {
    SetError(error, "cannot replace " + realPath);
    ok = false;
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace platform
