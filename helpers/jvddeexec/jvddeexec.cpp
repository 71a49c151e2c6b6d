// jvddeexec: the shell's "ddeexec" of the children's browser. The desktop's web-page handler
// runs it with the address to open; it hands the address to the browser's DDE service
// ("JBrowser", topic "System") as [open("<address>")], first starting the browser of the
// install folder when no browser answers.
//
//   jvddeexec <address>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "DataRoot.h"
#include "DdeClient.h"
#include "ModuleLoader.h"
#include "ProcessLauncher.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kService = "JBrowser";
constexpr const char* kTopic = "System";
// How long a browser that was just started may take to serve its DDE service.
constexpr auto kStartWait = 30s;

// Starts the browser waiting for an address ("/o") and connects once it answers.
std::unique_ptr<jv::DdeClient> startBrowser() {
  std::filesystem::path browser = jv::resolveProgram("jbrowser.exe", jv::installPath());
  if (browser.empty()) {
    std::fprintf(stderr, "jvddeexec: no browser in %s\n", jv::installPath().c_str());
    return nullptr;
  }
  jv::ProcessLauncher launcher(jv::LaunchCommand{{browser.string(), "/o"}, {}});
  jv::LaunchFailure failure;
  if (launcher.startDetached(failure) < 0) {
    std::fprintf(stderr, "jvddeexec: cannot start %s (error %d)\n", browser.c_str(), failure.error);
    return nullptr;
  }
  auto end = std::chrono::steady_clock::now() + kStartWait;
  while (std::chrono::steady_clock::now() < end) {
    if (auto client = jv::DdeClient::connect(kService, kTopic)) return client;
    std::this_thread::sleep_for(100ms);
  }
  std::fprintf(stderr, "jvddeexec: the browser did not answer\n");
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: jvddeexec <address>\n");
    return 2;
  }
  std::unique_ptr<jv::DdeClient> browser = jv::DdeClient::connect(kService, kTopic);
  if (!browser) browser = startBrowser();
  if (!browser) return 1;
  if (!browser->execute("[open(\"" + std::string(argv[1]) + "\")]")) {
    std::fprintf(stderr, "jvddeexec: the browser refused the address\n");
    return 1;
  }
  return 0;
}
