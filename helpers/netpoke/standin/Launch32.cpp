// A stand-in for AOL's launcher library Launch32, for tests: it starts the stand-in client
// <folder>/aol and talks to it over DDE-lite. Every operation answers 0 for yes or success.
// Never installed.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "AolStandinService.h"
#include "CRegistryKey.h"
#include "DdeClient.h"
#include "PrivateProfile.h"
#include "ProcessLauncher.h"

// C linkage keeps the exported names unmangled, so they can be looked up by plain name in the
// loaded library; default visibility exports them even from a build that hides symbols.
#define LAUNCH32_API extern "C" __attribute__((visibility("default")))

namespace {

namespace standin = jv::aolstandin;
using namespace std::chrono_literals;

constexpr const char* kAolKey = "Software\\America Online\\AOL\\CurrentVersion";

// Makes a new connection per call instead of keeping one; callers take null to mean that no client
// is serving.
std::unique_ptr<jv::DdeClient> client() {
  return jv::DdeClient::connect(standin::kService, standin::kTopic);
}

std::optional<std::string> registeredFolder() {
  jv::CRegistryKey key;
  char path[256] = "";
  uint32_t length = sizeof path;
  if (key.Open(jv::Hive::CurrentUser, kAolKey) != jv::REG_OK ||
      key.QueryStringValue(path, "AppPath", &length) != jv::REG_OK) {
    return std::nullopt;
  }
  return std::string(path);
}

// out needs room for 25 bytes. strncpy pads a shorter name with zeros but leaves one of 24 bytes
// or more unterminated, hence the fixed terminator: a 30-byte name keeps its first 24 bytes.
void copyName(const std::string& folder, const char* key, char* out) {
  std::string name =
      jv::profileString(folder + "/" + standin::kSettingsFile, standin::kNamesSection, key, "");
  std::strncpy(out, name.c_str(), 24);
  out[24] = '\0';
}

}  // namespace

LAUNCH32_API int AOLIsRunning() {
  return client() ? 0 : 1;
}

LAUNCH32_API int AOLIsOnline() {
  std::unique_ptr<jv::DdeClient> aol = client();
  std::optional<std::string> state = aol ? aol->request(standin::kStateItem) : std::nullopt;
  // The answer carries the screen name after the word, as in "online Julie", so just its start is
  // compared; no client and no answer both count as not online.
  return state && state->starts_with("online") ? 0 : 1;
}

LAUNCH32_API int AOLIsInstalledAndRegistered() {
  std::optional<std::string> folder = registeredFolder();
  return folder && ::access((*folder + "/aol").c_str(), X_OK) == 0 ? 0 : 1;
}

// A client that already serves is reused, and folder matters only when one must be started.
// Signing on comes after that: a refused screen name gives 1 but leaves the started client
// running.
LAUNCH32_API int AOLLaunch(const char* folder, int, const char* screenName, const char* password,
                           int, int) {
  std::unique_ptr<jv::DdeClient> aol = client();
  if (!aol) {
    jv::ProcessLauncher launcher(jv::LaunchCommand{{std::string(folder) + "/aol"}, folder});
    jv::LaunchFailure failure;
    if (launcher.startDetached(failure) < 0) return 1;
    // A new process needs time before it serves, so the connection is tried at once and then about
    // every 50 ms, for some 10 s.
    for (auto end = std::chrono::steady_clock::now() + 10s;
         !aol && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
      aol = client();
    }
    if (!aol) return 1;
  }
  std::string command = std::string(standin::kSignOnCommand) + "\n" + screenName + "\n" + password;
  return aol->execute(command) ? 0 : 1;
}

LAUNCH32_API int AOLGetScreenName(const char* folder, char* name1, char* name2, char* name3,
                                  char* name4, char* name5, char* lastUsed) {
  char* names[] = {name1, name2, name3, name4, name5};
  for (int i = 0; i < 5; ++i) copyName(folder, ("Name" + std::to_string(i + 1)).c_str(), names[i]);
  copyName(folder, "LastUsed", lastUsed);
  return 0;
}
