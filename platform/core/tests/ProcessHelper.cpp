// A small program that the process tests start and watch. The first argument picks what it
// does; the exit status carries the answer.
//   exit N          exits with N
//   fork-exec N     forks a child that runs "exit N", waits for it, exits 0
//   orphan N        forks a child that runs "exit N" and exits 0 without waiting
//   thread-fork N   a second thread does fork-exec N; exits 0
//   signal          raises SIGUSR1 on itself: 42 when its handler ran
//   trap            raises SIGTRAP on itself and then runs into a breakpoint: 43 when it
//                   lives on past both (only a debugger that handles them lets it)
//   stop            stops itself; a child sends SIGCONT once it is seen stopped; 0 when it
//                   stayed stopped until then
//   fds             the number of open descriptors above standard error
//   cwd DIR         0 when the working folder is DIR
//   pidfile FILE    writes its pid into FILE, exits 0
//   env NAME [V]    0 when the variable NAME holds V (without V: when it is not set)
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// The tests trace this program, and LeakSanitizer cannot run under a tracer.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

const char* self;

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

pid_t spawnExit(const char* code) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(self, self, "exit", code, static_cast<char*>(nullptr));
    _exit(126);
  }
  return pid;
}

volatile sig_atomic_t handled = 0;

int raiseUsr1() {
  signal(SIGUSR1, [](int) { handled = 1; });
  raise(SIGUSR1);
  return handled ? 42 : 1;
}

int raiseTraps() {
  raise(SIGTRAP);
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("int3");
#endif
  return 43;
}

bool isStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t paren = text.rfind(')');
  return paren != std::string::npos && paren + 2 < text.size() &&
         (text[paren + 2] == 'T' || text[paren + 2] == 't');
}

// The child wakes its parent with SIGCONT once it sees it stopped, again as long as the
// parent has not said it runs (a SIGCONT may come before the stop); it fails (1) when the
// parent runs on before any SIGCONT was sent. Bounded to about ten seconds.
int stopAndWake() {
  int fds[2];
  if (pipe(fds) != 0) return 2;
  pid_t parent = getpid();
  pid_t waker = fork();
  if (waker == 0) {
    close(fds[1]);
    bool woke = false;
    for (int i = 0; i < 10000; ++i) {
      if (isStopped(parent)) {
        kill(parent, SIGCONT);
        woke = true;
      }
      usleep(1000);
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(fds[0], &ready);
      timeval none = {0, 0};
      if (select(fds[0] + 1, &ready, nullptr, nullptr, &none) > 0) _exit(woke ? 0 : 1);
    }
    _exit(3);
  }
  close(fds[0]);
  raise(SIGSTOP);
  (void)!write(fds[1], "r", 1);
  return waitFor(waker);
}

int countDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  int count = 0;
  while (dirent* entry = readdir(dir)) {
    int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(dir)) ++count;
  }
  closedir(dir);
  return count;
}

int writePid(const std::string& file) {
  std::string part = file + ".part";
  std::ofstream(part) << getpid();
  return std::rename(part.c_str(), file.c_str()) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  self = argv[0];
  if (argc < 2) return 100;
  std::string mode = argv[1];
  const char* arg = argc > 2 ? argv[2] : "0";
  if (mode == "exit") return std::atoi(arg);
  if (mode == "fork-exec") return waitFor(spawnExit(arg)) == std::atoi(arg) ? 0 : 1;
  if (mode == "orphan") return spawnExit(arg) > 0 ? 0 : 1;
  if (mode == "thread-fork") {
    int status = -1;
    std::thread([&] { status = waitFor(spawnExit(arg)); }).join();
    return status == std::atoi(arg) ? 0 : 1;
  }
  if (mode == "signal") return raiseUsr1();
  if (mode == "trap") return raiseTraps();
  if (mode == "stop") return stopAndWake();
  if (mode == "fds") return countDescriptors();
  if (mode == "cwd") return std::filesystem::current_path() == arg ? 0 : 1;
  if (mode == "pidfile") return writePid(arg);
  if (mode == "env") {
    const char* value = std::getenv(arg);
    if (argc < 4) return value ? 1 : 0;
    return value && std::strcmp(value, argv[3]) == 0 ? 0 : 1;
  }
  return 100;
}
