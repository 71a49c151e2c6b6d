#include "ProxySettings.h"

#include <sstream>

#include "PrivateProfile.h"

namespace jv {
namespace {

bool isProxyFlag(const std::string& flag) {
  for (const char* name : {"--proxy", "--no-proxy", "--force-webrtc-ip-handling-policy"}) {
    if (flag.starts_with(name)) return true;
  }
  return false;
}

}  // namespace

int proxyPort(const std::filesystem::path& dataRoot) {
  int port = profileInt((dataRoot / "upmiq.ini").string(), "TCPIP", "ListenPort", 0);
  return port > 0 && port < 65536 ? port : 8088;
}

std::string chromiumFlags(const std::string& inherited, int port) {
  std::istringstream words(inherited);
  std::string flags, word;
  while (words >> word) {
    if (!isProxyFlag(word)) flags += word + " ";
  }
  // "<-loopback>" takes loopback out of Chromium's built-in bypass list.
  flags += "--proxy-server=http://127.0.0.1:" + std::to_string(port) +
           " --proxy-bypass-list=<-loopback>" +
           " --force-webrtc-ip-handling-policy=disable_non_proxied_udp";
  return flags;
}

}  // namespace jv
