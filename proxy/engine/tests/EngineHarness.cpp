/*
 * Runs a real engine inside the test process, in a temporary folder of its own, with nginx as
 * origin server and curl as client. The constructor prepares the folder, the plug-in record and
 * the settings, then starts the server and serves on a second thread; stop() undoes this, from the
 * destructor at the latest. The working directory and JOYVALE_ROOT belong to the whole process, so
 * two harnesses must not live at the same time.
 */
#include "EngineHarness.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "IniDatabaseFunctions.h"
#include "InstallFolder.h"
#include "LoopbackClient.h"
#include "MIQServer.h"
#include "MIQServerSocket.h"
#include "PluginRecordFunctions.h"

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

EngineHarness::EngineHarness(const std::function<void()>& beforeStart)
    : previous_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "upqmegl-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
  folder_ = mkdtemp(pattern.data());
  setenv("JOYVALE_ROOT", folder_.c_str(), 1);
  fs::current_path(folder_);
  prepareInstallFolder();
  registerPlugin();
  nginx_ = PeerServer::nginx(folder_ / "nginx");
  CreateDataBaseObject();
  SetValue("MIQ", "HasSeenSetup", "1");
  SetValue("TCPIP", "ListenAddress", "127.0.0.1");
  // Runs once the settings can be written but before MIQServerInit, so the start already sees what
  // it stores.
  if (beforeStart) beforeStart();
  port_ = FreeLoopbackPort();
  _miqiitargs args{16, port_, 1, 0};
  started_ = MIQServerInit(&args) == 0;
  if (started_) {
    serving_ = std::thread([this] {
      MIQServerProcessRequests();
      servingEnded_ = true;
    });
    // Serving starts once the listening socket exists.
    for (int i = 0; i < 600 && serverSocketFD.load() == 0 && !servingEnded_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

EngineHarness::~EngineHarness() {
  stop();
  // Leaves the folder and lets go of nginx before the files are removed.
  fs::current_path(previous_);
  nginx_.reset();
  // With an error code remove_all reports a failure instead of throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void EngineHarness::prepareInstallFolder() {
  fs::path install = MakeInstallFolder(folder_);
  for (const auto& entry : fs::directory_iterator(UPQMEGL_TEST_JVC)) {
    fs::create_symlink(entry.path(), install / entry.path().filename());
  }
  fs::create_symlink(UPQMEGL_E2E_PLUGIN, install / "libe2eplug.so");
}

void EngineHarness::registerPlugin() {
  MIQPluginRecord record{44,
                         1,
                         const_cast<char*>("E2E"),
                         const_cast<char*>("End-to-end plug-in"),
                         nullptr,
                         nullptr,
                         const_cast<char*>("e2eplug"),
                         nullptr,
                         1,
                         0,
                         0};
  MIQRegisterPlugin(&record, 1);
}

void EngineHarness::stop() {
  // A test may call stop() itself; the destructor's later call then does nothing.
  if (!started_ || stopped_) return;
  stopped_ = true;
  // The shutdown lets the serving thread return, and only after the join, when it no longer uses
  // the engine, is the engine torn down.
  MIQServerShutdown();
  serving_.join();
  MIQServerTerm();
}

bool EngineHarness::servingEnded() {
  // Waits up to 30 seconds, 600 times 50 ms.
  for (int i = 0; i < 600 && !servingEnded_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return servingEnded_;
}

void* EngineHarness::findInPlugin(const char* name) const {
  // The engine loaded the library already; this only finds it.
  void* library = dlopen((folder_ / "JVC" / "libe2eplug.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  void* function = library ? dlsym(library, name) : nullptr;
  // Gives back only the reference taken above; the function stays valid while the engine keeps the
  // library loaded.
  if (library) dlclose(library);
  return function;
}

EngineHarness::CurlRun EngineHarness::curl(const std::vector<std::string>& arguments) {
  // Each run gets a numbered folder, so its output never mixes with an earlier one's.
  fs::path run = folder_ / ("curl" + std::to_string(++curlRuns_));
  fs::create_directories(run);
  // The -x option sends requests through the engine as proxy, so a name like _miq needs no
  // address.
  std::vector<std::string> argv = {ChildProcess::find("curl"),
                                   "-sS",
                                   "--max-time",
                                   "30",
                                   "-x",
                                   "http://127.0.0.1:" + std::to_string(port_),
                                   "-D",
                                   (run / "head").string(),
                                   "-o",
                                   (run / "body").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildProcess curl(argv, run / "stdout", run / "stderr");
  int code = curl.wait();
  return {code, fileText(run / "head"), fileText(run / "body"), fileText(run / "stderr")};
}

int EngineHarness::connectToEngine() {
  return ConnectLoopback(port_);
}

std::string EngineHarness::readToEnd(int fd, bool* reset) {
  Received received = ReadToEnd(fd);
  if (reset) *reset = received.reset;
  return received.bytes;
}

std::string EngineHarness::exchange(const std::string& text) {
  return Exchange(port_, text).bytes;
}
