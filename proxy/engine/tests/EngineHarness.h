// The engine started as a host starts it, for one test process: a data root of its own with
// the test plug-in registered, settings that listen on loopback only, nginx as the origin
// (when installed) and the accept loop on a thread. Clients are curl and plain sockets.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PeerServer.h"

class EngineHarness {
 public:
  struct CurlRun {
    int exitCode;
    std::string head;
    std::string body;
    std::string errors;
  };

  // `beforeStart` runs once the data root and settings are in place, before the engine starts.
  explicit EngineHarness(const std::function<void()>& beforeStart = nullptr);
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  // Whether MIQServerInit succeeded.
  bool started() const { return started_; }
  unsigned short port() const { return port_; }
  // Null when nginx is not installed.
  PeerServer* nginx() const { return nginx_.get(); }
  const std::filesystem::path& folder() const { return folder_; }

  // curl with the engine as its proxy; the arguments follow "-sS -x <engine> -D <head> -o
  // <body>".
  CurlRun curl(const std::vector<std::string>& arguments);
  // Sends the text on a new connection and returns everything the engine sends back until it
  // closes the connection (or 30 seconds pass).
  std::string exchange(const std::string& text);
  // A connection to the engine that stays open until closed by the caller; -1 on failure.
  int connectToEngine();
  // Reads until the peer closes or 30 seconds pass; `reset` (when given) tells whether the
  // connection ended with a reset rather than a clean close.
  static std::string readToEnd(int fd, bool* reset = nullptr);

  // Waits (30 seconds at most) until MIQServerProcessRequests has returned.
  bool servingEnded();
  // Shuts the engine down and terminates it (once).
  void stop();

  // A function of the test plug-in.
  template <typename Function>
  Function pluginFunction(const char* name) const {
    return reinterpret_cast<Function>(findInPlugin(name));
  }

 private:
  void* findInPlugin(const char* name) const;
  void prepareInstallFolder();
  void registerPlugin();

  std::filesystem::path previous_;
  std::filesystem::path folder_;
  std::unique_ptr<PeerServer> nginx_;
  unsigned short port_ = 0;
  bool started_ = false;
  bool stopped_ = false;
  std::thread serving_;
  std::atomic<bool> servingEnded_{false};
  int curlRuns_ = 0;
};
