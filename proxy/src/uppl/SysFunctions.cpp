/*
 * Wraps POSIX and standard library calls in plain functions that keep no state of their own.
 */
#include "SysFunctions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "HeapText.h"
#include "UpqException.h"

void SysSleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

char* SysCurrentDirectory() {
  // With a null buffer getcwd() allocates the text with malloc, hence free() here although the
  // caller's copy is new[].
  char* folder = ::getcwd(nullptr, 0);
  if (!folder) throw UpqResourceException("SysCurrentDirectory: the current folder is unknown.");
  std::string text(folder);
  std::free(folder);
  if (text.empty() || text.back() != '/') text += '/';
  return newText(text);
}

char* SysGetEnv(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  return value ? newText(value) : nullptr;
}

int SysMakePath(const char* path) {
  const std::string text = path ? path : "";
  int result = 0;
  size_t end = 0;
  while (end < text.size()) {
    size_t start = text.find_first_not_of('/', end);
    if (start == std::string::npos) break;
    end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    // Each pass makes a longer prefix: "a//b" gives mkdir("a"), then mkdir("a//b"). A failure does
    // not stop the loop, as an existing parent fails too.
    result = ::mkdir(text.substr(0, end).c_str(), 0777);
  }
  return result;
}
