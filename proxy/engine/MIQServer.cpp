#include "MIQServer.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "AAutoMutex.h"
#include "ActiveMIQRules.h"
#include "AsciiLower.h"
#include "ClientRequest.h"
#include "DefaultPlugin.h"
#include "EngineSetting.h"
#include "FrameworkLog.h"
#include "HeadWaitLoop.h"
#include "IniDatabaseFunctions.h"
#include "MIQGlobals.h"
#include "MIQIPInformation.h"
#include "MIQPlugins.h"
#include "MIQRecord.h"
#include "MIQRuleSet.h"
#include "MIQServerSocket.h"
#include "MIQUserData.h"
#include "MessageManager.h"
#include "RequestReaper.h"
#include "RetryFor.h"
#include "SignalWatcher.h"
#include "SocketError.h"
#include "SysPriority.h"
#include "SysSharedMem.h"
#include "TMMemberFunctionBase.h"
#include "TaskManagerFunctions.h"
#include "ThreadElementPools.h"

_miqiitargs initArgs{};
std::atomic<int> finished{0};
List<BaseClientRequest*> clientRequests;
AMutex mtxClientRequests;
GUINotification* guiNotify = nullptr;

GUINotification::~GUINotification() = default;

namespace {

constexpr int kMallocArenas = 2;
// Client connections open at once beyond this many are answered "503" and closed.
constexpr int kDefaultMaxConnections = 1024;
// A request head not complete in this many seconds is answered "408".
constexpr int kDefaultHeadSeconds = 30;
constexpr const char* kBusy =
    "HTTP/1.0 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
// Descriptors kept for the engine's own files, sockets and plug-ins, beyond its connections.
constexpr rlim_t kReservedDescriptors = 64;

// How long a start waits for the single-instance guard that another run holds, in steps.
constexpr std::chrono::milliseconds kGuardWait{5000};
constexpr std::chrono::milliseconds kGuardStep{250};

// How long termination waits for the requests it aborted, in steps.
constexpr int kTermWaitSeconds[] = {120, 90, 60, 30};
constexpr int kTermStepSeconds = 30;

// The engine's own state between MIQServerInit and MIQServerTerm.
struct Engine {
  std::atomic<int> serverRunning{1};
  // Guards the listening socket's pointer against a shutdown from another thread.
  AMutex listenerMutex;
  MIQServerSocket* listener = nullptr;
  // Client connections from their accept until their request was processed.
  std::atomic<int> openConnections{0};
  std::unique_ptr<RequestReaper> reaper;
  std::unique_ptr<DefaultPlugin> defaultPlugin;
  // Whether the accept loop's socket listens, for hosts that wait for it.
  enum class Listening { kNotYet, kYes, kNoLonger };
  std::mutex listeningMutex;
  std::condition_variable listeningChanged;
  Listening listening = Listening::kNotYet;

  void setListening(Listening now) {
    {
      std::lock_guard<std::mutex> lock(listeningMutex);
      listening = now;
    }
    listeningChanged.notify_all();
  }
};

Engine& engine() {
  static Engine* state = new Engine;  // Outlives every thread that might still use it.
  return *state;
}

void trace(const char* format, const char* arg1 = nullptr, const char* arg2 = nullptr) {
  TraceWhenWanted(MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_SERVER, format, arg1, arg2);
}

void warn(const char* message) {
  LogAndTrace(MIQRecord::TYPE_WARNING, 0, message);
}

void defaultSetting(const char* section, const char* key, const char* value) {
  if (engineSetting(section, key).empty()) SetValue(section, key, value);
}

// A positive whole number from the settings, else the fallback.
int positiveSetting(const char* section, const char* key, int fallback) {
  int value = std::atoi(engineSetting(section, key).c_str());
  return value > 0 ? value : fallback;
}

long configuredPort(long requested) {
  if (requested != 0) return requested;
  long port = std::atol(engineSetting("TCPIP", "ListenPort").c_str());
  if (port != 0) return port;
  SetValue("TCPIP", "ListenPort", "8088");
  return 8088;
}

bool userLoginOn() {
  std::string mode = asciiLower(engineSetting("UserAffinity", "UserAffinityMode"));
  return mode == "forced" || mode == "optional";
}

// A request's process as a unit of the "MEG Pool"; a unit discarded unrun abandons it.
class ProcessUnit final : public TMMemberFunctionBase {
 public:
  explicit ProcessUnit(ClientRequest* request) : request_(request) {}
  ~ProcessUnit() override {
    if (request_) request_->abandon();
  }
  long run() override {
    ClientRequest* request = request_;
    request_ = nullptr;
    return request->process(nullptr);
  }

 private:
  ClientRequest* request_;
};

// Makes the request of a complete head and hands its process to the "MEG Pool".
void startRequest(std::unique_ptr<MIQSocket> socket, std::string head, std::string rest,
                  ConnectionSlot slot) {
  auto* request =
      new ClientRequest(std::move(socket), std::move(head), std::move(rest), std::move(slot));
  std::unique_ptr<TMHandle> handle(MEGThreadElement::create(new ProcessUnit(request)));
  if (handle) handle->run();
  mtxClientRequests.lock();
  AAutoMutex unlock(&mtxClientRequests);
  clientRequests.push_back(request);
}

// The connection cap within the descriptors the process may open, raising its own limit as
// far as it may: a request holds two (its browser and its server), and the engine some more.
int connectionCap(int configured) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return configured;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur == RLIM_INFINITY) return configured;
  rlim_t fits =
      limit.rlim_cur > kReservedDescriptors ? (limit.rlim_cur - kReservedDescriptors) / 2 : 1;
  return static_cast<int>(std::min<rlim_t>(configured, std::max<rlim_t>(fits, 1)));
}

// Hands every new connection to the head loop. Past the connection cap a connection still
// waiting for its head gives way to it; only when every place serves a request is the new
// client answered "503".
void acceptLoop(MIQServerSocket& listener, HeadWaitLoop& heads, int maxConnections) {
  std::atomic<int>& open = engine().openConnections;
  while (finished.load() == 0) {
    try {
      std::unique_ptr<MIQSocket> socket(listener.accept());
      if (finished.load() != 0) break;
      if (open.load() >= maxConnections && !heads.shedOne()) {
        socket->writeAll(kBusy, std::strlen(kBusy));
        continue;
      }
      heads.add(std::move(socket), ConnectionSlot(open));
    } catch (const SocketError&) {
      // A failed accept, or the socket closed at shutdown: the loop condition decides.
    }
  }
}

// Aborts every listed request and waits, a bounded time, for the reaper to delete them:
// true when none is left.
bool endRequests() {
  {
    mtxClientRequests.lock();
    AAutoMutex unlock(&mtxClientRequests);
    if (clientRequests.empty()) return true;
    std::cout << clientRequests.size()
              << " client Requests are still running, will waiting 2 minutes for them to complete"
              << std::endl;
    for (BaseClientRequest* request : clientRequests) request->abort();
  }
  for (int left : kTermWaitSeconds) {
    if (RequestReaper::waitForEmptyList(0)) return true;
    std::cout << " ...... " << left << " seconds remaining" << std::endl;
    if (RequestReaper::waitForEmptyList(kTermStepSeconds)) return true;
  }
  mtxClientRequests.lock();
  AAutoMutex unlock(&mtxClientRequests);
  std::cout << clientRequests.size()
            << " client Requests are still running, after waiting 2 minutes, forcing them to "
               "complete"
            << std::endl;
  return false;
}

template <typename Step>
void tolerate(Step step, const char* failure) {
  try {
    step();
  } catch (...) {
    warn(failure);
  }
}

}  // namespace

int MIQServerInit(_miqiitargs* args) {
  // Many pool threads would otherwise each get a malloc arena of their own and keep its
  // memory: a few shared arenas hold the engine's peak far lower at a small cost in contention.
  mallopt(M_ARENA_MAX, kMallocArenas);
  // Signals are taken by the watcher thread; every thread made from here on blocks them.
  SignalWatcher::blockSignals();
  MessageManagerStart();
  // A run killed a moment ago holds the guard until its last threads have ended.
  if (!jv::retryFor(kGuardWait, kGuardStep, [] { return SysCreateSharedMem("MIQ_BG_ALIVE", 1); })) {
    LogAndTrace(MIQRecord::TYPE_ERROR, 0,
                "MIQServerInit() could not create shared memory \"MIQ_BG_ALIVE\". Assuming "
                "another copy of miqbg.exe is running, so aborting.");
    SignalWatcher::unblockSignals();
    return -1;
  }
  // Only the engine that holds the guard keeps the record; a refused start changes nothing.
  initArgs = *args;
  Engine& state = engine();
  state.serverRunning = 1;
  state.setListening(Engine::Listening::kNotYet);
  CreateDataBaseObject();
  std::string enabled = engineSetting("MIQ", "IsEnabled");
  if (enabled.empty()) SetValue("MIQ", "IsEnabled", "1");
  miqEnabled = enabled.empty() ? 1 : std::atol(enabled.c_str());
  defaultSetting("TCPIP", "SocksPort", "1080");
  defaultSetting("TCPIP", "ProxyPort", "80");
  initArgs.port = configuredPort(initArgs.port);
  trace("MIQServerInit() Port = %s", std::to_string(initArgs.port).c_str());
  miqJavaPluginsAllowed = (initArgs.flags & 1) ? 1 : 0;
  CreateThreadPools();
  createRuleSet();
  TaskManagerStart();
  if (userLoginOn()) InitializeStaticMIQUserData();
  MIQIPInformation::create();
  state.defaultPlugin = std::make_unique<DefaultPlugin>(BaseMIQRules);
  state.defaultPlugin->initialize("UPMIQDefault", "upqmegl");
  loadPlugins();
  FullMIQRules->startPeriodics();
  state.reaper = std::make_unique<RequestReaper>();
  if (miqAllPluginsLoaded) miqAllPluginsLoaded->post();
  return 0;
}

int MIQServerProcessRequests() {
  Engine& state = engine();
  std::unique_ptr<MIQServerSocket> listener;
  try {
    listener = std::make_unique<MIQServerSocket>(static_cast<int>(initArgs.port & 0xFFFF));
  } catch (const SocketError&) {
    warn("MIQServerProcessRequests() could not listen on its port");
    state.setListening(Engine::Listening::kNoLonger);
    return 0;
  }
  initArgs.port = listener->port();
  auto heads = std::make_unique<HeadWaitLoop>(
      startRequest,
      std::chrono::seconds(positiveSetting("TCPIP", "RequestHeadSeconds", kDefaultHeadSeconds)));
  int maxConnections =
      connectionCap(positiveSetting("TCPIP", "MaxConnections", kDefaultMaxConnections));
  trace("MIQServerProcessRequests() Setting up handlers");
  auto watcher = std::make_unique<SignalWatcher>(BreakRequest);
  trace("MIQServerProcessRequests() Signal handler setup for SIGINT %s and SIGTERM %s", "2", "15");
  {
    state.listenerMutex.lock();
    AAutoMutex unlock(&state.listenerMutex);
    state.listener = listener.get();
  }
  // A shutdown that came before the socket existed still counts.
  if (finished.load() != 0) listener->close();
  trace("MIQServerProcessRequests() Initializing...");
  SysSetPriority(SYS_PRIORITY_TIME_CRITICAL);
  trace("MIQServerProcessRequests() MIQ ready");
  state.setListening(Engine::Listening::kYes);
  acceptLoop(*listener, *heads, maxConnections);
  state.setListening(Engine::Listening::kNoLonger);
  state.serverRunning = 0;
  {
    state.listenerMutex.lock();
    AAutoMutex unlock(&state.listenerMutex);
    state.listener = nullptr;
  }
  listener.reset();
  heads.reset();
  SysSetPriority(SYS_PRIORITY_NORMAL);
  watcher.reset();
  SignalWatcher::unblockSignals();
  return 0;
}

int MIQServerWaitUntilListening(long milliseconds) {
  Engine& state = engine();
  std::unique_lock<std::mutex> lock(state.listeningMutex);
  state.listeningChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return state.listening != Engine::Listening::kNotYet; });
  return state.listening == Engine::Listening::kYes ? 1 : 0;
}

void MIQServerShutdown() {
  ++finished;
  trace("MIQServerShutdown() Setting finished flag");
  Engine& state = engine();
  state.listenerMutex.lock();
  AAutoMutex unlock(&state.listenerMutex);
  if (!state.listener) return;
  try {
    state.listener->close();
  } catch (const SocketError&) {
    // Closed already.
  }
}

void BreakRequest(int signal) {
  trace("BreakRequest() invoked for signal %s", std::to_string(signal).c_str());
  MIQServerShutdown();
}

int MIQServerTerm() {
  Engine& state = engine();
  state.serverRunning = 0;
  bool allEnded = endRequests();
  if (miqTerminating) miqTerminating->post();
  finished = 1;
  FullMIQRules->stopPeriodics();
  state.reaper.reset();
  if (!allEnded) {
    // MEG code may still run: its libraries, rules and pools stay as they are.
    MessageManagerEnd();
    finished = 0;
    return 0;
  }
  if (state.defaultPlugin) {
    state.defaultPlugin->terminate();
    state.defaultPlugin.reset();
  }
  unloadPlugins();
  trace("MIQServerTerm() All plugins unloaded");
  delete guiNotify;
  guiNotify = nullptr;
  destroyRuleSet();
  trace("MIQServerTerm() RuleSet destroyed");
  tolerate(ReleaseDataBaseObject, "MIQServerTerm() Error releasing DataBase");
  trace("MIQServerTerm() DataBase object released");
  TaskManagerEnd();
  trace("MIQServerTerm() TaskManager is ended");
  tolerate(DestroyStaticMIQUserData, "MIQServerTerm() Error destroying User Affinity data");
  trace("MIQServerTerm() User Affinity data (if any) destroyed");
  tolerate(DestroyThreadPools, "MIQServerTerm() Error destroying ThreadPools");
  trace("MIQServerTerm() Thread Pools destroyed");
  tolerate(MIQIPInformation::destroy, "MIQServerTerm() Error Closing MIQIP Information");
  trace("MIQServerTerm() Flushing and stopping MessageManager");
  MessageManagerEnd();
  // Cleared here, not by MIQServerInit: a shutdown that comes before the next start counts.
  finished = 0;
  return 0;
}

int IsMIQEnabled() {
  return static_cast<int>(miqEnabled.load());
}

void EnableMIQ(int enable) {
  ActiveMIQRules = enable ? FullMIQRules : BaseMIQRules;
  miqEnabled = enable ? 1 : 0;
  SetValue("MIQ", "IsEnabled", std::to_string(miqEnabled.load()).c_str());
}

const char* GetMIQVersion() {
  return "MIQ 3.0";
}
