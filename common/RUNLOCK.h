// One run per directory: the runs of a directory share the scratch-file
// names, so a second run there would delete the first one's files.  A run
// holds an exclusive lock on the lock file ZEK.LCK for its whole life and
// removes the file at its end; the lock of a killed run dies with its
// process, so a lock file left behind is simply taken over.
#pragma once

namespace zek {

class RunLock {
 public:
  RunLock() = default;
  ~RunLock() { release(); }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  enum Result { TAKEN, BUSY, FAILED };
  // Takes the lock of the current directory: BUSY when another run holds
  // it, FAILED when the lock file cannot be made.
  Result take();
  // Removes the lock file and lets the lock go (also done on destruction).
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace zek
