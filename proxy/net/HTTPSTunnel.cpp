#include "HTTPSTunnel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "AThread.h"
#include "FrameworkLog.h"
#include "HostAndPort.h"
#include "LiteString.h"
#include "MIQProtocolGenerator.h"
#include "ProtocolException.h"
#include "RelayBuffer.h"
#include "URLPort.h"

namespace {

using Clock = std::chrono::steady_clock;

void send(MIQSocket& socket, const std::string& text) {
  socket.writeAll(text.data(), text.size());
}

}  // namespace

HTTPSTunnel::HTTPSTunnel(MIQSocket& client, int idleSeconds)
    : client_(client), idleSeconds_(idleSeconds) {}

int HTTPSTunnel::run(const char* requestHead, const char* target) {
  // Blanks around the colon are tolerated, as browsers' targets never have them anyway.
  std::string compact = target ? target : "";
  std::erase_if(compact, [](char c) { return c == ' ' || c == '\t'; });
  int port = AuthorityPort(compact, 443);
  if (port == 0) {
    send(client_, std::string("HTTP/1.0 400 Bad Request\r\nProxy-Agent: ") +
                      MIQProtocolGenerator::kServerName + "\r\n\r\n");
    return 0;
  }
  LiteString host = std::string(SplitHostAndPort(compact).host).c_str();
  MIQSocket::PEERCONNECT_TYPE how;
  if (server_.connect(host, static_cast<unsigned short>(port), how,
                      MIQIPInformation::PROTOCOL_HTTPS) != MIQSocket::CONNECTED) {
    LogError("DefaultHTTPSProtocolHandler() couldn't establish connection with Server");
    send(client_, std::string("HTTP/1.0 502 Bad Gateway\r\nProxy-Agent: ") +
                      MIQProtocolGenerator::kServerName + "\r\n\r\n");
    throw ProtocolException(ProtocolException::FAILURE,
                            (std::string("Unable to resolve server ") + host.getStr()).c_str());
  }
  if (how == MIQIPInformation::CONNECT_PROXY) {
    send(server_, requestHead);
  } else {
    send(client_, std::string("HTTP/1.0 200 Connection Established\r\nProxy-Agent: ") +
                      MIQProtocolGenerator::kServerName + "\r\n\r\n");
  }
  touch();
  Direction upstream{this, &client_, &server_};
  AThread other(relayEntry, &upstream, 1);
  relay(server_, client_);
  other.wait();
  server_.close();
  return 0;
}

long HTTPSTunnel::relayEntry(void* direction) {
  auto* d = static_cast<Direction*>(direction);
  d->tunnel->relay(*d->from, *d->to);
  return 0;
}

void HTTPSTunnel::relay(MIQSocket& from, MIQSocket& to) {
  RelayBuffer buffer;
  try {
    for (;;) {
      long left = idleSecondsLeft();
      if (left <= 0) break;
      int ready = from.dataAvailable(static_cast<int>(left));
      if (ready == MIQSocket::WAIT_TIMEOUT) continue;
      if (ready != 1) break;
      int got = from.read(buffer.get(), RelayBuffer::kSize);
      if (got <= 0) break;
      touch();
      if (to.writeAll(buffer.get(), static_cast<size_t>(got)) != static_cast<size_t>(got)) break;
    }
  } catch (...) {
    // A socket error ends this direction like a closed connection.
  }
  // Ends the other direction too; closing stays with each connection's owner.
  client_.shutdownConnection();
  server_.shutdownConnection();
}

long HTTPSTunnel::idleSecondsLeft() const {
  auto idle = Clock::now() - Clock::time_point(Clock::duration(lastActivity_.load()));
  return idleSeconds_ - std::chrono::duration_cast<std::chrono::seconds>(idle).count();
}

void HTTPSTunnel::touch() {
  lastActivity_.store(Clock::now().time_since_epoch().count());
}

int DefaultHTTPSProtocolHandler(MIQSocket* client, const char* requestHead, const char* target) {
  return HTTPSTunnel(*client, HTTPSTunnel::kIdleSeconds).run(requestHead, target);
}
