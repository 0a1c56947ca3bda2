// Scratch files: their names, the files a run opens before and after the
// deck is read, and the names a run deletes or replaces.
#pragma once
#include <string>

namespace zek {

// "ZEK001.BIN".."ZEK050.BIN" and "US0001.BIN"...
std::string ZEKNAM(int n);
std::string USNAM(int n);

// Scratch-file manager: mode 1 before the deck is read, 2 after.
void OPNFIL(int mode);

// Deletes the scratch files ZEK001.BIN .. ZEK050.BIN that exist.
void DELSCR();

// True when NAME (its file-name part) is one the run deletes or replaces:
// a scratch or block-store file, a universal file, a neutral or
// post-processor result file.
bool RESERVED(const std::string& name);

}  // namespace zek
