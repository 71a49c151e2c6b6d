// ProxyHost: runs the proxy engine for the children's browser. Its hidden window is a window
// endpoint of class "JvProxyMainWndClass"; the browser posts the close command there. The
// engine serves on a thread of its own; on the way out the host shuts the engine down, waits
// a bounded time for that thread and sets the named event "JvProxyDeathEvent".
//
// Each running browser holds a count of the semaphore "JvBrowserCountSempaphore", and the
// system gives back the count of a browser that dies. A host that has seen a browser ends,
// as on the close command, once no browser holds a count: a browser killed or crashed leaves
// no proxy behind. A host started by hand, before any browser, waits for its command.
#pragma once

#include <future>
#include <memory>
#include <thread>

#include "NamedEvent.h"
#include "NamedSemaphore.h"
#include "WindowEndpoint.h"

class ProxyHost {
 public:
  static constexpr const char* kWindowClass = "JvProxyMainWndClass";
  static constexpr const char* kDeathEvent = "JvProxyDeathEvent";
  // Set while the host shuts down, for the status query.
  static constexpr const char* kStoppingEvent = "JvProxyStoppingEvent";
  // Set while the engine accepts connections, for the status query.
  static constexpr const char* kListeningEvent = "JvProxyListeningEvent";
  static constexpr uint32_t kCommandMessage = 0x0111;
  static constexpr uint16_t kCloseCommand = 40001;
  // The browsers' count: free counts of at most kMaxBrowsers.
  static constexpr const char* kBrowserCount = "JvBrowserCountSempaphore";
  static constexpr int kMaxBrowsers = 255;

  // Null when another host still serves the window class after a few seconds.
  static std::unique_ptr<ProxyHost> open();
  ~ProxyHost();

  // Settings the children's proxy always runs with, then the engine on its thread; returns
  // once the engine listens, or has given up, or a bounded time has passed.
  void start(bool adult);
  // Handles posted messages until the close command, or until the browsers are gone: 0.
  int run();
  // Shuts the engine down and signals the browser.
  void shutDown();

 private:
  explicit ProxyHost(std::unique_ptr<jv::WindowEndpoint> window);
  void serve();
  // Whether browsers were seen and none holds a count now.
  bool browsersGone();

  std::unique_ptr<jv::WindowEndpoint> window_;
  std::unique_ptr<jv::NamedSemaphore> browsers_;  // null when the system gives none
  bool browserSeen_ = false;
  jv::NamedEvent stopping_;
  jv::NamedEvent listening_;
  std::promise<void> threadDone_;
  std::future<void> threadDoneSeen_;
  std::thread server_;
  bool shutDown_ = false;
};
