// The bytes of the scratch files ZEK001.BIN .. ZEK050.BIN of the run's
// directory, kept in the process's memory while the run's memory budget
// (common/MEMBUDGET.h) holds them.  The disk file is still created, opened
// and deleted as the units ask; its bytes go to it only when the budget is
// passed, and the file then stays on disk for the rest of the run.  What
// the store holds stands for the disk file only while the disk file is as
// the store last saw it (the same inode, length and time of last write): a
// file removed, replaced or written by anyone else since is the disk's.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "common/UNITS.h"

namespace zek {

// One open of a scratch file the store holds: reads and writes go to the
// store while it holds the file's bytes, to the disk file through the
// handle's own descriptor once they went there.
struct ScratchBytes;
class ScratchHandle {
 public:
  ScratchHandle(int fd, ScratchBytes* bytes) : fd_(fd), b_(bytes) {}
  ~ScratchHandle();
  ScratchHandle(const ScratchHandle&) = delete;
  ScratchHandle& operator=(const ScratchHandle&) = delete;

  bool in_memory() const;
  int64_t size() const;
  // Up to n bytes at `at`; the count read (short at the end of the file,
  // -1 when the disk refuses).
  int64_t read(int64_t at, void* p, int64_t n) const;
  // n bytes at `at` (bytes between the end and `at` read as zeros); false
  // when the disk refuses them.
  bool write(int64_t at, const void* p, int64_t n);
  // n copies of `byte` at `at`.
  bool fill(int64_t at, unsigned char byte, int64_t n);
  // The file cut (or lengthened with zeros) to len bytes.
  bool truncate(int64_t len);
  int fd() const { return fd_; }

 private:
  int fd_;
  ScratchBytes* b_;  // the store's bytes of the file, for as long as the process lives
};

// Opens scratch file NAME as st asks (exists: the file is there now) when
// the store holds it or takes it now: NAME is a scratch name of the run's
// directory, the budget is above 0 and the file has not gone to disk.
// nullptr otherwise, the caller then opening the disk file itself; failed
// is set when the store took the file but the system could not open it.
std::shared_ptr<ScratchHandle> open_in_store(const std::string& name, UStat st, bool exists, bool& failed);
// A stdio stream over the handle's bytes, for the units' own reading and
// writing; the handle outlives it.
std::FILE* handle_stream(ScratchHandle& h);
// The store forgets the bytes of NAME (its file is deleted), or of every
// scratch file (the run's files are deleted).
void forget_stored(const std::string& name);
void forget_all_stored();
// The length and the bytes of NAME where the store holds them: -1 and
// false where it does not.
int64_t stored_size(const std::string& name);
bool stored_bytes(const std::string& name, std::string& bytes);

// All n bytes written at `at` of fd, however many calls it takes; false
// when the system refuses them.
bool pwrite_all(int fd, const void* bytes, int64_t n, int64_t at);

}  // namespace zek
