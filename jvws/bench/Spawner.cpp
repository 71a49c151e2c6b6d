// The program the launch benchmark starts: it starts N short child processes one after the
// other (each runs /bin/true) and waits for each.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

extern char** environ;

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  for (int i = 0; i < count; ++i) {
    char program[] = "/bin/true";
    char* childArgv[] = {program, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, childArgv, environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
  }
  return 0;
}
