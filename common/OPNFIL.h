// Scratch files: their names, the files a run opens before and after the
// deck is read, and the names a run deletes or replaces.
#pragma once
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

// The lock file of a run's directory (see RUNLOCK.h).
inline constexpr const char* LOCKNAME = "ZEK.LCK";

// True when NAME (its file-name part) is one the run deletes or replaces:
// a scratch or block-store file, a universal file, a neutral or
// post-processor result file, the directory's lock file.
bool is_reserved_name(const std::string& name);

}  // namespace zek
