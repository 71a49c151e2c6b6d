#include "ProxyHostLink.h"

#include <chrono>
#include <thread>

#include "DataRoot.h"
#include "HostStatus.h"
#include "ProcessLauncher.h"
#include "ProxyHost.h"
#include "WindowEndpoint.h"

namespace jv {
namespace {

constexpr std::chrono::milliseconds kCountWait{5000};
constexpr std::chrono::milliseconds kStoppingHostWait{12000};
constexpr std::chrono::milliseconds kDeathWait{5000};
constexpr std::chrono::milliseconds kWindowGoneStep{20};

}  // namespace

ProxyHostLink::ProxyHostLink()
    : count_(ProxyHost::kBrowserCount, ProxyHost::kMaxBrowsers, ProxyHost::kMaxBrowsers) {
  HostStatus status = queryHostStatus();
  first_ = count_.created() || status != HostStatus::Running;
  count_.wait(kCountWait);  // a wait that runs out is not reported: start-up goes on
}

ProxyHostLink::~ProxyHostLink() {
  release();
}

bool ProxyHostLink::startHost(bool adult) {
  if (!first_) return true;
  if (queryHostStatus() == HostStatus::Stopping) {
    // A host sets its death event a moment before its window goes: wait for both, or a new
    // host would find the old window and leave at once.
    const auto end = std::chrono::steady_clock::now() + kStoppingHostWait;
    NamedEvent(ProxyHost::kDeathEvent, NamedEvent::Reset::Manual, false).wait(kStoppingHostWait);
    while (WindowEndpoint::exists(ProxyHost::kWindowClass) &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(kWindowGoneStep);
  }
  death_ = std::make_unique<NamedEvent>(ProxyHost::kDeathEvent, NamedEvent::Reset::Manual, false);
  death_->reset();
  if (WindowEndpoint::exists(ProxyHost::kWindowClass)) return true;
  LaunchCommand command{{(installPath() / "jvproxy").string()}, installPath()};
  if (adult) command.argv.push_back("/a");
  LaunchFailure failure;
  return ProcessLauncher(command).startDetached(failure) > 0;
}

bool ProxyHostLink::release() {
  if (released_) return false;
  released_ = true;
  std::optional<int> before = count_.release();
  if (!before || *before != ProxyHost::kMaxBrowsers - 1) return false;
  WindowEndpoint::post(ProxyHost::kWindowClass,
                       {ProxyHost::kCommandMessage, ProxyHost::kCloseCommand, 0});
  if (death_) death_->wait(kDeathWait);
  return true;
}

}  // namespace jv
