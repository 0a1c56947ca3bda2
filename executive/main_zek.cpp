#include <alloca.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "common/EIGRS.h"
#include "common/STREAMBUF.h"
#include "common/THREADS.h"
#include "executive/FEMAIN.h"

namespace {

// The BLAS library is to start with one thread (limit_blas_threads comes
// too late for that): under an address-space limit the threads of its pool
// fail to start (ending the process before the run can say anything) or
// never finish (so the process never ends).  The library reads its thread
// count from the environment while it starts, before main and before the C
// library takes the environment, so the program starts itself again once
// with the count set.
void one_blas_thread(int, char** argv, char** envp) {
  const char* var = "OPENBLAS_NUM_THREADS=";
  size_t n = 0;
  for (; envp[n]; ++n)
    if (std::strncmp(envp[n], var, std::strlen(var)) == 0) return;
  char** env = static_cast<char**>(alloca((n + 2) * sizeof(char*)));
  for (size_t k = 0; k < n; ++k) env[k] = envp[k];
  static char one[] = "OPENBLAS_NUM_THREADS=1";
  env[n] = one;
  env[n + 1] = nullptr;
  execve("/proc/self/exe", argv, env);  // on failure the run goes on as it is
}
__attribute__((section(".preinit_array"), used)) void (*const preinit)(int, char**, char**) = one_blas_thread;

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then fails the write that passes it, which the run
  // reports and ends on, instead of killing the process with its scratch
  // files left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  zek::limit_blas_threads();
  zek::reserve_lapack_buffer();
  // Redirected, the console takes a progress line per element of a big
  // model: written in large pieces.  A terminal keeps its own buffering.
  // The buffer is never freed: stdout is flushed after the static objects
  // are gone.
  if (!isatty(STDOUT_FILENO)) zek::own_stream_buffer(stdout).release();
  return zek::FEMAIN(argc, argv);
}
