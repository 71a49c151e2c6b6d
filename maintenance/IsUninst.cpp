// IsUninst: the stand-in for the outside uninstaller that set-up leaves in the Windows folder.
// Command line "-a -f<log>": removes what the product's uninstall log lists (UninstallLog.h).
// It leaves the session of the program that started it, so that program may end first.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "UninstallLog.h"

int main(int argc, char** argv) {
  ::setsid();
  std::string log;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("-f")) log = argument.substr(2);  // "-a" (no questions) is implied
  }
  if (log.empty() || !jv::maint::RunUninstallLog(log)) {
    std::fprintf(stderr, "IsUninst: no uninstall log to run\n");
    return 1;
  }
  return 0;
}
