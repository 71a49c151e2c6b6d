/*
 * Runs a Python FTP server as a child process and learns its port through a file whose path is
 * handed to the script. The interpreter and its module are probed first, then the port file is
 * polled for until it appears or the child ends.
 */
#include "FTPTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Debian's interpreter, which the python3-pyftpdlib package serves.
constexpr const char* kPython = "/usr/bin/python3";

bool pyftpdlibInstalled(const std::filesystem::path& folder) {
  ChildProcess probe({kPython, "-c", "import pyftpdlib"}, folder / "probe.out",
                     folder / "probe.err");
  return probe.wait() == 0;
}

}  // namespace

std::unique_ptr<FTPTestServer> FTPTestServer::start(const std::filesystem::path& root,
                                                    const std::filesystem::path& folder) {
  if (!std::filesystem::exists(kPython) || !pyftpdlibInstalled(folder)) return nullptr;
  std::filesystem::path portFile = folder / "ftp.port";
  std::unique_ptr<FTPTestServer> server(new FTPTestServer);
  server->process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{kPython, JV_SOURCE_DIR "/proxy/net/tests/FTPTestServer.py",
                               root.string(), portFile.string(), kAddress},
      folder / "ftp.out", folder / "ftp.log");
  // At most 1000 rounds of 10 ms, about ten seconds; a child that has exited ends the wait early.
  for (int i = 0; i < 1000 && !std::filesystem::exists(portFile); ++i) {
    if (!server->process_->running()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Stays 0 when the file cannot be opened, which the expectation below reports.
  int port = 0;
  std::ifstream(portFile) >> port;
  EXPECT_GT(port, 0) << "the FTP server did not start";
  server->port_ = static_cast<unsigned short>(port);
  return server;
}
