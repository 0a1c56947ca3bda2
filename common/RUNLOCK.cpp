#include "common/RUNLOCK.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/OPNFIL.h"

namespace zek {

RunLock::Result RunLock::take() {
  if (fd_ >= 0) return TAKEN;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(LOCKNAME, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return FAILED;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return BUSY;
    }
    // The file may have been removed by the run that held the lock just
    // before: a lock on a removed file locks nothing, so try again.
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::stat(LOCKNAME, &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      fd_ = fd;
      return TAKEN;
    }
    ::close(fd);
  }
  return BUSY;
}

void RunLock::release() {
  if (fd_ < 0) return;
  ::unlink(LOCKNAME);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace zek
