// The exports of netpoke over the process's one driver.
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "AolDriver.h"
#include "netpoke.h"

namespace {

// Made at the first export call and kept until the process ends, so the mode, the loaded library
// and the screen names carry over from one call to the next. The driver has no lock of its own.
jv::AolDriver& driver() {
  static jv::AolDriver driver(
      [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); });
  return driver;
}

// Copies `text` into `out` of `size` bytes, cut short when it does not fit, always terminated.
void copyBounded(const std::string& text, char* out, size_t size) {
  if (!out || size == 0) return;
  // One byte is kept for the terminator: a size of 25 takes at most 24 characters.
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace

int QRLY_AOLInit(void) {
  return driver().init() ? 1 : 0;
}

int QRLY_AOLFree(void) {
  return driver().free() ? 1 : 0;
}

int QRLY_AOLIsRunning(void) {
  return driver().isRunning() ? 1 : 0;
}

int QRLY_AOLIsOnline(void) {
  return driver().isOnline() ? 1 : 0;
}

int QRLY_AOLIsInstalled(char* folder, int size) {
  std::string found;
  bool installed = driver().isInstalled(found);
  // Written even when the answer is no, if a folder was found; a size of zero or less leaves the
  // buffer untouched.
  copyBounded(found, folder, size > 0 ? static_cast<size_t>(size) : 0);
  return installed ? 1 : 0;
}

int QRLY_AOLLaunch(const char* screenName, const char* password) {
  // A null argument becomes an empty text, because a std::string must not be built from null.
  return driver().launch(screenName ? screenName : "", password ? password : "") ? 1 : 0;
}

int QRLY_AOLLaunchIndex(int index, const char* password) {
  return driver().launchIndex(index, password ? password : "") ? 1 : 0;
}

int QRLY_AOLSignOff(void) {
  return driver().signOff() ? 1 : 0;
}

int QRLY_AOLGetNumScreenNames(void) {
  return driver().numScreenNames();
}

int QRLY_AOLGetScreenName(char* out, int index) {
  // A null `out` is skipped, and the result is 1 all the same.
  copyBounded(driver().screenName(index), out, AOL_SCREEN_NAME_SIZE);
  return 1;
}

int QRLY_AOLGetLastUsedScreenName(char* out) {
  copyBounded(driver().lastUsedScreenName(), out, AOL_SCREEN_NAME_SIZE);
  return 1;
}

int GetInteractiveAOLScreenNameIndex(void) {
  return driver().interactiveScreenNameIndex();
}
