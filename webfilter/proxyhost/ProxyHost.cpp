#include "ProxyHost.h"

#include <poll.h>

#include <chrono>
#include <iostream>

#include "IniDatabaseFunctions.h"
#include "JvPluginExports.h"
#include "MIQServer.h"
#include "ProxyRegistrations.h"
#include "RetryFor.h"

namespace {

constexpr std::chrono::milliseconds kThreadWait{10000};
// How long a start waits for the window that another host serves, in steps.
constexpr std::chrono::milliseconds kWindowWait{5000};
constexpr std::chrono::milliseconds kWindowStep{100};
// How often the host looks whether browsers are left.
constexpr int kBrowserLookMilliseconds = 500;
// How long the start waits for the engine to listen, in steps that notice a server thread
// that gave up; the window's messages wait meanwhile.
constexpr int kListenSteps = 600;
constexpr long kListenStepMilliseconds = 50;

// Sets the thread-done event however the server thread ends.
class DoneOnExit {
 public:
  explicit DoneOnExit(std::promise<void>& done) : done_(done) {}
  ~DoneOnExit() { done_.set_value(); }
  DoneOnExit(const DoneOnExit&) = delete;
  DoneOnExit& operator=(const DoneOnExit&) = delete;

 private:
  std::promise<void>& done_;
};

}  // namespace

std::unique_ptr<ProxyHost> ProxyHost::open() {
  // A host killed a moment ago serves its window until its last threads have ended.
  std::unique_ptr<jv::WindowEndpoint> window = jv::retryFor(
      kWindowWait, kWindowStep, [] { return jv::WindowEndpoint::serve(kWindowClass); });
  if (!window) return nullptr;
  return std::unique_ptr<ProxyHost>(new ProxyHost(std::move(window)));
}

ProxyHost::ProxyHost(std::unique_ptr<jv::WindowEndpoint> window)
    : window_(std::move(window)),
      stopping_(kStoppingEvent, jv::NamedEvent::Reset::Manual, false),
      listening_(kListeningEvent, jv::NamedEvent::Reset::Manual, false),
      threadDoneSeen_(threadDone_.get_future()) {
  stopping_.reset();
  listening_.reset();
  try {
    browsers_ = std::make_unique<jv::NamedSemaphore>(kBrowserCount, kMaxBrowsers, kMaxBrowsers);
  } catch (const std::exception&) {
    // Without the count the host still ends on the close command.
  }
}

ProxyHost::~ProxyHost() {
  shutDown();
}

void ProxyHost::start(bool adult) {
  _JvSetAdultMode(adult ? 1 : 0);
  // Only this machine's browser may use the proxy; the setup page never stands in the way
  // and the filter always runs.
  CreateDataBaseObject();
  SetValue("TCPIP", "ListenAddress", "127.0.0.1");
  SetValue("MIQ", "IsEnabled", "1");
  SetValue("MIQ", "HasSeenSetup", "1");
  server_ = std::thread([this] { serve(); });
  // The host says it runs only once a browser can connect.
  for (int step = 0; step < kListenSteps; ++step) {
    if (MIQServerWaitUntilListening(kListenStepMilliseconds)) {
      listening_.set();
      return;
    }
    if (threadDoneSeen_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
  }
}

void ProxyHost::serve() {
  DoneOnExit done(threadDone_);
  if (!ProxyRegistrations::ensure(std::cout)) return;
  _miqiitargs args{16, 0, 0, 0};
  if (MIQServerInit(&args) != 0) {
    std::cerr << "Unable to start MIQ, another copy may already be running" << std::endl;
    return;
  }
  MIQServerProcessRequests();
  MIQServerTerm();
}

int ProxyHost::run() {
  for (;;) {
    pollfd watched{window_->fd(), POLLIN, 0};
    if (::poll(&watched, 1, kBrowserLookMilliseconds) < 0 && errno != EINTR) return 0;
    while (std::optional<jv::WindowMessage> m = window_->receive()) {
      if (m->message == kCommandMessage && (m->wParam & 0xFFFF) == kCloseCommand) return 0;
    }
    if (browsersGone()) return 0;
  }
}

bool ProxyHost::browsersGone() {
  const std::optional<int> free = browsers_ ? browsers_->value() : std::nullopt;
  if (!free) return false;
  if (*free < kMaxBrowsers) browserSeen_ = true;
  return browserSeen_ && *free == kMaxBrowsers;
}

void ProxyHost::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  stopping_.set();
  listening_.reset();
  jv::NamedEvent death(kDeathEvent, jv::NamedEvent::Reset::Manual, false);
  if (server_.joinable()) {
    MIQServerShutdown();
    if (threadDoneSeen_.wait_for(kThreadWait) == std::future_status::ready)
      server_.join();
    else
      server_.detach();
  }
  death.set();
}
