#include "ProxySettings.h"

#include "PrivateProfile.h"

namespace jv {

int proxyPort(const std::filesystem::path& dataRoot) {
  int port = profileInt((dataRoot / "upmiq.ini").string(), "TCPIP", "ListenPort", 0);
  return port > 0 && port < 65536 ? port : 8088;
}

std::string chromiumFlags(int port) {
  // "<-loopback>" takes loopback out of Chromium's built-in bypass list.
  return "--proxy-server=http://127.0.0.1:" + std::to_string(port) +
         " --proxy-bypass-list=<-loopback>" +
         " --force-webrtc-ip-handling-policy=disable_non_proxied_udp";
}

}  // namespace jv
