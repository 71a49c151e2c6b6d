// MIQSocket: a TCP connection of the proxy, to a browser or to a server. It connects through
// the upstream settings (directly, through an upstream proxy or through a SOCKS 4 server) and
// offers the small services every connection needs: a wait for data that ends at shutdown,
// the peer-closed test, the client's name and reading one protocol line. Every connected
// socket has TCP_NODELAY set. One thread uses a connection at a time.
#pragma once

#include "Inet_stream_socket.h"
#include "LiteString.h"
#include "MIQIPInformation.h"
#include "UpqsocksExport.h"

class UPQSOCKS_EXPORT MIQSocket : public Inet_stream_socket {
 public:
  using PEERCONNECT_TYPE = MIQIPInformation::PEERCONNECT_TYPE;
  using CONNECTPROTOCOL = MIQIPInformation::CONNECTPROTOCOL;

  // Results of the connects.
  static constexpr int CONNECTED = 0;
  static constexpr int CONNECT_FAILED = -1;
  static constexpr int UNRESOLVED = -3;
  static constexpr int SOCKS_REFUSED = -4;
  static constexpr int SOCKS_NO_REPLY = -6;
  // dataAvailable's time-out.
  static constexpr int WAIT_TIMEOUT = -7;
  // readLine before a line end has arrived.
  static constexpr int NO_LINE_YET = -2;

  // Opens a TCP socket.
  MIQSocket();
  // Adopts a connected descriptor.
  explicit MIQSocket(int fd);
  ~MIQSocket() override;

  using Inet_stream_socket::connect;
  // Connects to host and port the way the upstream settings decide for the protocol; how
  // receives the way, also when the connect then fails. A result of the table above.
  int connect(const char* host, unsigned short port, PEERCONNECT_TYPE& how,
              CONNECTPROTOCOL protocol);
  // Connects to the address through SOCKS when SOCKS is enabled, else directly.
  int connect(Sockaddr_in& to, PEERCONNECT_TYPE& how);
  // Directly for CONNECT_DIRECT; otherwise as the connect above.
  int connect(PEERCONNECT_TYPE how, Sockaddr_in& to);

  // Waits up to seconds (0: a poll) for data: 1 when there is data or the peer has closed,
  // WAIT_TIMEOUT, or 0 when the wait fails or the listener was closed at shutdown.
  int dataAvailable(int seconds);
  // 0 when the peer has closed (or the socket is not open), 1 while the connection stands
  // (peeking one byte when data waits), -1 on an error of the socket.
  int hasPeerClosedSocket();
  // "localhost 7f000001" for the loopback peer; other peers by their dotted address (no name
  // lookup), as "10.1.2.3 0a010203". Left unchanged when not open; "_unknown 00000000" on an
  // error.
  void client(LiteString& out);
  // Reads one line ending in CR LF, LF or CR into buf, which holds size + 1 bytes: the bytes
  // consumed (line end included) with the line NUL-terminated in place of its end. A CR ends
  // a line only once the byte after it has come (a LF is then part of the line end) or the
  // peer has closed. When size bytes (at most 10000) have arrived without a line end, they
  // are returned as a partial line. NO_LINE_YET when a shorter text has no line end yet
  // (nothing consumed); the peek's 0 (peer closed) or -1 (error) unchanged.
  int readLine(char* buf, unsigned size);

  // Sets TCP_NODELAY on a connected socket.
  void setNoDelay();
  // Ends the connection both ways, waking a thread that waits on it; the descriptor stays
  // until the owner closes the socket.
  void shutdownConnection();

 private:
  // Connects to the target, through SOCKS when the route says so; how receives the way.
  int connectRouted(const MIQIPInformation::Route& route, Sockaddr_in& to);
  // The SOCKS 4 CONNECT exchange through the SOCKS server to the target; closes the socket
  // when it fails.
  int connectThroughSocks(const Sockaddr_in& server, const Sockaddr_in& target);
  // Reads the 8-byte reply, in as many pieces as it comes, within the reply's time limit.
  int readSocksReply();
  // Connects straight to the address.
  int connectTo(const Sockaddr_in& to);
};
