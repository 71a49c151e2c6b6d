// MIQServerSocket: the proxy's listening socket, on the port of "TCPIP"/"ListenAddress" (every
// local address when that is empty) with a backlog of SOMAXCONN. While it exists its
// descriptor is in serverSocketFD. Closing it (at shutdown, from any thread) wakes the accept
// that waits for a connection and, through the process-wide shutdown signal, every
// MIQSocket::dataAvailable wait of the process.
#pragma once

#include <atomic>

#include "Inet_stream_socket.h"
#include "MIQSocket.h"
#include "UpqsocksExport.h"

class UPQSOCKS_EXPORT MIQServerSocket : public Inet_stream_socket {
 public:
  // Binds and listens; SocketError when the address does not resolve or bind or listen fail.
  explicit MIQServerSocket(int port);
  // Clears serverSocketFD, then closes the socket.
  ~MIQServerSocket() override;

  // Stops listening and wakes every wait; SocketError when closed already.
  void close() override;
  // The next connection, with TCP_NODELAY set (the caller deletes it). Waits until one comes
  // or the socket is closed; SocketError once closed or when the accept fails.
  MIQSocket* accept() override;
  MIQSocket* accept(Sockaddr& peer) override;

  // The bound port.
  unsigned short port();

 private:
  MIQSocket* acceptOne(Sockaddr* peer);
};

// The listening socket's descriptor while a MIQServerSocket exists, else 0.
extern UPQSOCKS_EXPORT std::atomic<int> serverSocketFD;
