// The translator's main program: banner, dialogue, output name, the four
// files, and the translation of the chosen direction.
#pragma once
#include <string>

namespace zek {

// The output deck's name: the input name with the extension after its last
// "." (after the last path separator) replaced by ".ZEK" (type 1) or
// ".NAS" (type 2); a name without one gets the extension appended.
std::string OUTNAM(const std::string& input, int type);

// The console input has ended while the dialogue waits for an answer.
struct ConsoleEnded {};
// One answer line of the console; throws ConsoleEnded at the end of input.
std::string console_answer();

// One run of the dialogue through the console; the process exit status.
int TRMAIN();

}  // namespace zek
