#include <csignal>

#include "translator/TRMAIN.h"

int main() {
  // A file-size limit fails the write that passes it, which is reported,
  // instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
  return zek::TRMAIN();
}
