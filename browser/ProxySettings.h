// The local filtering proxy as the browser's page view reaches it: every request goes to it,
// loopback included, and WebRTC may not go around it.
#pragma once

#include <filesystem>
#include <string>

namespace jv {

// TCPIP.ListenPort of <root>/upmiq.ini, as the proxy host reads it; 8088 when empty or 0.
int proxyPort(const std::filesystem::path& dataRoot);

// Chromium's flags for the page view, the only ones it gets: the proxy at 127.0.0.1:`port`
// with no bypass at all, and WebRTC kept behind it.
std::string chromiumFlags(int port);

}  // namespace jv
