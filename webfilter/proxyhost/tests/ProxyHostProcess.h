// jvproxy as the browser runs it, for one test: started in the data root that JOYVALE_ROOT names
// (the test writes its settings and site database first), ended with the close command the
// browser posts, and killed with its process group if it does not end in a few seconds.
#pragma once

#include <memory>

class ChildProcess;

class ProxyHostProcess {
 public:
  ProxyHostProcess();
  ~ProxyHostProcess();
  ProxyHostProcess(const ProxyHostProcess&) = delete;
  ProxyHostProcess& operator=(const ProxyHostProcess&) = delete;

  // Starts the program, in adult mode or for the active user of the site database, and waits
  // until it says it runs and accepts connections on `port`; false when it does not.
  bool start(bool adult, unsigned short port);

 private:
  std::unique_ptr<ChildProcess> process_;
};
