// A real FTP server for one test: pyftpdlib (Debian package python3-pyftpdlib) on a free port
// of 127.0.0.3, a loopback address of its own so that connections to it are told apart from
// those to the test's other servers, serving a folder of the test read-only to "anonymous" and to
// the user "kid" with the password "secret".
#pragma once

#include <filesystem>
#include <memory>

#include "ChildProcess.h"

class FTPTestServer {
 public:
  // Null when Debian's python3 or its pyftpdlib is missing; the test then skips.
  static std::unique_ptr<FTPTestServer> start(const std::filesystem::path& root,
                                              const std::filesystem::path& folder);

  static constexpr const char* kAddress = "127.0.0.3";

  unsigned short port() const { return port_; }

 private:
  FTPTestServer() = default;

  unsigned short port_ = 0;
  std::unique_ptr<ChildProcess> process_;
};
