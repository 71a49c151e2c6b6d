/*
 * Runs real servers as child processes on loopback ports. Each factory passes start() a program
 * name, a log name and two functions that make the configuration text and the command line;
 * start() picks a port, writes peer.conf, launches the program and returns once the port accepts
 * connections. A null result without a test failure means a needed program is missing, or that no
 * certificate could be made. Everything a server writes is directed into its own folder, where
 * log() and waitForLog() read it.
 */
#include "PeerServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using std::filesystem::path;

sockaddr_in loopback(unsigned short port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Connects and closes at once, so a server sees an empty connection for each successful probe.
bool accepts(unsigned short port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(port);
  bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

std::string readFile(const path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs nginx as a single process with its pid, logs and temporary folders inside `folder`, so it
// needs no system paths. The order of the "wire" fields is what tests compare log lines with.
// Under /mislabeled/ the empty type map makes each file text/html, so a .gif there goes out with
// the wrong type.
std::string nginxConfig(const path& folder, unsigned short port) {
  std::string f = folder.string();
  return "master_process off;\nworker_processes 1;\npid " + f + "/nginx.pid;\nerror_log " + f +
         "/error.log;\nevents { worker_connections 64; }\nhttp {\n"
         "  log_format wire '$request|$http_user_agent|$http_connection|$http_keep_alive|"
         "$http_accept_encoding|$http_te|$http_upgrade|$http_x_hop';\n"
         "  access_log " +
         f +
         "/access.log wire;\n"
         "  client_body_temp_path " +
         f + "/body;\n  proxy_temp_path " + f +
         "/proxy;\n"
         "  fastcgi_temp_path " +
         f + "/fastcgi;\n  uwsgi_temp_path " + f +
         "/uwsgi;\n"
         "  scgi_temp_path " +
         f +
         "/scgi;\n"
         "  types { text/html html; text/plain txt; image/gif gif; image/svg+xml svg;\n"
         "          application/xhtml+xml xhtml; }\n"
         "  keepalive_timeout 300s;\n"
         "  gzip on; gzip_types text/plain; gzip_min_length 1;\n"
         "  server {\n    listen 127.0.0.1:" +
         std::to_string(port) +
         ";\n"
         "    root " +
         f +
         "/www;\n    dav_methods PUT;\n"
         "    location /mislabeled/ { types { } default_type text/html; }\n"
         "    location /utf8/ { charset utf-8; }\n  }\n}\n";
}

std::string nginxTlsConfig(const path& folder, unsigned short port) {
  const std::string plain = "listen 127.0.0.1:" + std::to_string(port) + ";";
  std::string config = nginxConfig(folder, port);
  // `plain` must match the listen line of nginxConfig() exactly; if it is not found, replace()
  // throws std::out_of_range.
  config.replace(config.find(plain), plain.size(),
                 "listen 127.0.0.1:" + std::to_string(port) + " ssl;\n    ssl_certificate " +
                     (folder / "cert.pem").string() + ";\n    ssl_certificate_key " +
                     (folder / "key.pem").string() + ";");
  return config;
}

std::vector<std::string> nginxArguments(const std::string& program, const path& folder) {
  // "daemon off" keeps nginx in the foreground. Otherwise the started process would exit at once
  // and running() would no longer speak for the server.
  return {program, "-p",         folder.string(), "-c", (folder / "peer.conf").string(),
          "-g",    "daemon off;"};
}

std::string tinyproxyConfig(const path& folder, unsigned short port) {
  return "Port " + std::to_string(port) +
         "\nListen 127.0.0.1\nTimeout 60\nAllow 127.0.0.1\n"
         "LogFile \"" +
         (folder / "peer.log").string() + "\"\nLogLevel Info\nMaxClients 20\n";
}

std::vector<std::string> tinyproxyArguments(const std::string& program, const path& folder) {
  // -d keeps tinyproxy in the foreground, for the same reason.
  return {program, "-d", "-c", (folder / "peer.conf").string()};
}

std::string danteConfig(const path& folder, unsigned short port) {
  // Only loopback clients may connect, and only to loopback targets. "log: connect" writes the
  // line with the target's address that tests wait for.
  return "logoutput: " + (folder / "peer.log").string() +
         "\ninternal: 127.0.0.1 port = " + std::to_string(port) +
         "\nexternal: 127.0.0.1\nclientmethod: none\nsocksmethod: none\n"
         "user.privileged: root\nuser.unprivileged: nobody\n"
         "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
         "socks pass {\n  from: 127.0.0.0/8 to: 127.0.0.0/8\n  command: connect\n"
         "  log: connect error\n}\n";
}

std::vector<std::string> danteArguments(const std::string& program, const path& folder) {
  return {program, "-f", (folder / "peer.conf").string(), "-p", (folder / "peer.pid").string()};
}

}  // namespace

// Binds port 0, asks which port the system chose and releases it. The port is free only at that
// moment; tests also use it as a port where nothing listens.
unsigned short FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  // Overwrites the 0 in `address` with the chosen port, still in network byte order.
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

std::unique_ptr<PeerServer> PeerServer::nginx(const path& folder) {
  std::filesystem::create_directories(folder / "www");
  return start("nginx", folder, "access.log", nginxConfig, nginxArguments);
}

std::unique_ptr<PeerServer> PeerServer::nginxTls(const path& folder) {
  const std::string openssl = ChildProcess::find("openssl");
  if (openssl.empty()) return nullptr;
  std::filesystem::create_directories(folder / "www");
  // The address is also given as subjectAltName because TLS clients check an IP address against
  // that entry. -nodes leaves the key without a passphrase, which nginx would otherwise ask for at
  // start.
  ChildProcess request(
      {openssl, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
       (folder / "key.pem").string(), "-out", (folder / "cert.pem").string()},
      folder / "openssl.out", folder / "openssl.err");
  // nginx reads both files when it starts, so they must be complete by now.
  if (request.wait() != 0) return nullptr;
  return start("nginx", folder, "access.log", nginxTlsConfig, nginxArguments);
}

std::unique_ptr<PeerServer> PeerServer::tinyproxy(const path& folder) {
  return start("tinyproxy", folder, "peer.log", tinyproxyConfig, tinyproxyArguments);
}

std::unique_ptr<PeerServer> PeerServer::dante(const path& folder) {
  return start("danted", folder, "peer.log", danteConfig, danteArguments);
}

std::unique_ptr<PeerServer> PeerServer::start(const std::string& program, const path& folder,
                                              const std::string& logName, Config config,
                                              Arguments arguments) {
  std::string binary = ChildProcess::find(program);
  // Not installed is no failure: the caller gets null and can skip its test.
  if (binary.empty()) return nullptr;
  std::filesystem::create_directories(folder);
  std::unique_ptr<PeerServer> peer(new PeerServer);
  peer->folder_ = folder;
  peer->log_ = folder / logName;
  // Another program may take the free port before the server binds it: try a few.
  for (int attempt = 0; attempt < 5; ++attempt) {
    peer->port_ = FreeLoopbackPort();
    // The stream is closed at the end of this statement, before the server starts and reads the
    // file.
    std::ofstream(folder / "peer.conf") << config(folder, peer->port_);
    peer->process_ = std::make_unique<ChildProcess>(arguments(binary, folder),
                                                    folder / "stdout.txt", folder / "stderr.txt");
    // Waits at least 10 seconds in all (1000 times 10 ms) for a slow start, but stops as soon as
    // the process exits, as it does when the port is taken.
    for (int wait = 0; wait < 1000 && peer->process_->running(); ++wait) {
      if (accepts(peer->port_)) return peer;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Ends a server that runs but never accepted, before the next attempt reuses its folder.
    peer->process_->stop();
  }
  // A fatal failure, so the test that asked for the server ends here.
  [&] {
    // FAIL() returns without a value, so it can stand only in a void function, hence the lambda;
    // start() itself goes on to return null.
    FAIL() << program << " did not start: " << readFile(folder / "stderr.txt") << peer->log();
  }();
  return nullptr;
}

std::string PeerServer::log() const {
  return readFile(log_);
}

std::string PeerServer::waitForLog(const std::string& text) const {
  // Servers may write the line after the client has its answer, so the log is read again every 10
  // ms, 500 times, or about 5 seconds.
  for (int wait = 0; wait < 500; ++wait) {
    std::string current = log();
    if (current.find(text) != std::string::npos) return current;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The log comes back even when the text never appeared, so callers must search the result
  // themselves.
  return log();
}
