#include "ThreadTestSupport.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

char threadState(uint32_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the command name, which is in parentheses and may hold blanks.
  size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

}  // namespace

void waitUntil(const std::function<bool()>& condition) {
  while (!condition()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void waitUntilBlocked(uint32_t threadId) {
  waitUntil([&] { return threadState(threadId) == 'S'; });
}
