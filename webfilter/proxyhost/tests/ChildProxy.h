// jvproxy as the children's browser starts it, in a data root of the test's own: its site
// database holds the sites given, and the one child, who may visit them, is the active user.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ScratchDir.h"
#include "Sitedb.h"

class ChildProxy {
 public:
  struct Site {
    std::string url;
    SiteData settings;
  };
  // A site whose scripts, applets and forms are blocked.
  static constexpr SiteData kBlocked{1, 0, 1, 1, 1, 0};

  ChildProxy();
  // Ends the host (killed with its process group when it does not end in time).
  ~ChildProxy();
  ChildProxy(const ChildProxy&) = delete;
  ChildProxy& operator=(const ChildProxy&) = delete;

  // Writes the database and the settings (upmiq.ini lines beside the listening port), starts
  // the host and waits until it runs: false when it does not.
  bool start(const std::vector<Site>& sites, const std::string& settings = "");
  // The first and second halves of start.
  bool prepare(const std::vector<Site>& sites, const std::string& settings);
  void spawn();
  // Waits, within a bound, until the host says it runs.
  bool running() const;
  // Ends the host by the browser's close command; its exit code, -1 when it did not end.
  int close();

  unsigned short port() const { return port_; }
  const jv::test::ScratchDir& root() const { return root_; }
  // The host's resident memory, in KiB (0 when it cannot be read).
  long residentKiB() const;

 private:
  jv::test::ScratchDir root_;
  jv::test::ScopedEnv env_{"JOYVALE_ROOT", root_.path().string()};
  unsigned short port_;
  std::unique_ptr<ChildProcess> process_;
};
