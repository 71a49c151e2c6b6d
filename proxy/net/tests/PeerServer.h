// A real server the tests talk to, started for one test on a free loopback port in a folder of
// its own: nginx as origin, tinyproxy as upstream HTTP proxy, dante as SOCKS 4 server. Each
// start gives null when the program is not installed; the test then skips.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ChildProcess.h"

class PeerServer {
 public:
  // nginx serving folder/www, with PUT enabled and gzip on, logging each request line as
  // "request|user agent|connection|keep-alive|accept-encoding|te|upgrade|x-hop" to
  // folder/access.log.
  static std::unique_ptr<PeerServer> nginx(const std::filesystem::path& folder);
  // The same nginx over TLS, with a certificate for 127.0.0.1 that openssl makes and signs
  // itself (clients must be told to take it); null when openssl is missing too.
  static std::unique_ptr<PeerServer> nginxTls(const std::filesystem::path& folder);
  static std::unique_ptr<PeerServer> tinyproxy(const std::filesystem::path& folder);
  static std::unique_ptr<PeerServer> dante(const std::filesystem::path& folder);

  unsigned short port() const { return port_; }
  const std::filesystem::path& folder() const { return folder_; }
  // The server's own log.
  std::string log() const;
  // Waits (a few seconds at most) until the log holds the text; the log then.
  std::string waitForLog(const std::string& text) const;

 private:
  using Config = std::string (*)(const std::filesystem::path& folder, unsigned short port);
  using Arguments = std::vector<std::string> (*)(const std::string& program,
                                                 const std::filesystem::path& folder);
  PeerServer() = default;
  static std::unique_ptr<PeerServer> start(const std::string& program,
                                           const std::filesystem::path& folder,
                                           const std::string& logName, Config config,
                                           Arguments arguments);

  unsigned short port_ = 0;
  std::filesystem::path folder_;
  std::filesystem::path log_;
  std::unique_ptr<ChildProcess> process_;
};

// A loopback port that nothing listens on right now.
unsigned short FreeLoopbackPort();
