// A program that the launch tests start. The first argument picks what it does:
//   record FILE [ARGS…]   writes its working folder, its arguments and its open descriptors
//                         above standard error into FILE
//   second MS FILE        starts a second process that writes FILE after MS milliseconds;
//                         the first one ends at once
//   signals FILE          raises SIGTRAP on itself, then SIGUSR1 with a handler, and writes
//                         into FILE what it lived through
//   sleep MS              sleeps MS milliseconds
// Every file is written whole under another name and renamed, so a test sees it complete.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// The tests trace this program, and LeakSanitizer cannot run under a tracer.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

void writeFile(const std::string& file, const std::string& text) {
  const std::string part = file + ".part";
  std::ofstream(part) << text;
  std::rename(part.c_str(), file.c_str());
}

std::string openDescriptors() {
  std::string text;
  DIR* dir = opendir("/proc/self/fd");
  while (dirent* entry = readdir(dir)) {
    const int fd = std::atoi(entry->d_name);
    if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(dir))
      text += "fd=" + std::to_string(fd) + "\n";
  }
  closedir(dir);
  return text;
}

volatile sig_atomic_t usr1 = 0;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 100;
  const std::string mode = argv[1];
  if (mode == "record") {
    std::string text = "cwd=" + std::filesystem::current_path().string() + "\n";
    for (int i = 3; i < argc; ++i) text += "arg=" + std::string(argv[i]) + "\n";
    writeFile(argv[2], text + openDescriptors());
    return 0;
  }
  if (mode == "second" && argc > 3) {
    if (fork() == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
      writeFile(argv[3], "done\n");
    }
    return 0;
  }
  if (mode == "signals") {
    raise(SIGTRAP);
    std::string text = "after-trap\n";
    signal(SIGUSR1, [](int) { usr1 = 1; });
    raise(SIGUSR1);
    if (usr1) text += "usr1-handled\n";
    writeFile(argv[2], text);
    return 0;
  }
  if (mode == "sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
  }
  return 100;
}
