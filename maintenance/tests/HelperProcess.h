// A test helper program of the build's test folder run in a process of its own, so that a
// test can kill it part way.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace jv::maint::test {

// Starts <test folder>/`helper` with the one `argument`; its pid, -1 when it did not start.
inline pid_t StartHelper(const std::string& helper, const std::string& argument) {
  const std::string program = std::string(JV_TEST_BIN_DIR) + "/" + helper;
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

// Its wait status once it ended.
inline int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

}  // namespace jv::maint::test
