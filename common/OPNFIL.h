// Scratch files: their names, the files a run opens before and after the
// deck is read, and the names a run deletes or replaces.
#pragma once
#include <cstdint>
#include <string>

namespace zek {

// "ZEK001.BIN".."ZEK050.BIN" and "US0001.BIN"...
std::string scratch_name(int n);
std::string block_file_name(int n);

// Scratch-file manager: mode 1 before the deck is read, 2 after.
void OPNFIL(int mode);

// True for a name of the scratch name patterns: ZEK001.BIN .. ZEK050.BIN
// and the block-store files US0001.BIN .. US9999.BIN.
bool SCRNAM(const std::string& name);

// Deletes every file of the current directory whose name is of the
// scratch name patterns, whichever run left it there.
void delete_scratch_files();

// A direct scratch unit reopened on its file with records `per` times as
// long, so that a pass over many short records moves one block of them per
// call instead of one record; block b holds records (b-1) per + 1 .. b per
// in their own bytes.  restore(), or the end of the scope, reopens the unit
// with its own record length; the records after the last whole block are
// then read or written one by one as usual.
class DirectBlocks {
 public:
  DirectBlocks(int unit, int64_t per);
  ~DirectBlocks();
  DirectBlocks(const DirectBlocks&) = delete;
  DirectBlocks& operator=(const DirectBlocks&) = delete;
  int64_t per() const { return per_; }
  int64_t record_length() const { return reclen_; }
  // Records in whole blocks of the file as it was when the unit was reopened.
  int64_t whole() const { return whole_; }
  void restore();

 private:
  int unit_;
  int64_t per_, reclen_, whole_ = 0;
  std::string name_;
  bool open_ = false;
};

// The lock file of a run's directory (see RUNLOCK.h).
inline constexpr const char* LOCKNAME = "ZEK.LCK";

// True when NAME (its file-name part) is one the run deletes or replaces:
// a scratch or block-store file, a universal file, a neutral or
// post-processor result file, the directory's lock file.
bool is_reserved_name(const std::string& name);

}  // namespace zek
