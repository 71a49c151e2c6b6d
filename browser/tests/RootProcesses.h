// The processes that run on a test's data root (JOYVALE_ROOT in the environment they were
// started with): what the desk, the browser and the proxy host started, found by name, and
// ended when a test leaves them behind.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace jv::test {

// The processes of `root` other than this one, only those named `name` (their command name,
// at most 15 characters) unless it is empty.
inline std::vector<pid_t> ProcessesOf(const std::filesystem::path& root, const std::string& name) {
  std::vector<pid_t> found;
  const std::string wanted = "JOYVALE_ROOT=" + root.string();
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const pid_t pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0 || pid == ::getpid()) continue;
    std::string command;
    std::getline(std::ifstream(entry.path() / "comm"), command);
    if (!name.empty() && command != name) continue;
    std::ifstream environment(entry.path() / "environ");
    for (std::string variable; std::getline(environment, variable, '\0');) {
      if (variable == wanted) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

// Kills every process of `root` but this one.
inline void EndProcessesOf(const std::filesystem::path& root) {
  for (pid_t pid : ProcessesOf(root, "")) ::kill(pid, SIGKILL);
}

}  // namespace jv::test
