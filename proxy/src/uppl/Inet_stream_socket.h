// Inet_stream_socket: an IPv4 TCP socket.
#pragma once

#include "Sockaddr_in.h"
#include "Stream_socket.h"
#include "UpqExport.h"

class UPQ_EXPORT Inet_stream_socket : public Stream_socket {
 public:
  // Opens a socket (protocol 0: TCP).
  explicit Inet_stream_socket(int protocol = 0);
  // Adopts an open descriptor.
  Inet_stream_socket(int protocol, int fd);
  // Opens and connects; SocketError when the connect fails.
  Inet_stream_socket(const Sockaddr_in& to, int protocol);
  // Opens, resolves the host and connects; SocketError when either fails.
  Inet_stream_socket(const char* host, int port, int protocol);
  ~Inet_stream_socket() override;

  // As Stream_socket's, with a new Inet_stream_socket of this socket's protocol.
  Inet_stream_socket* accept() override;
  Inet_stream_socket* accept(Sockaddr& peer) override;

  using Socket::connect;
  // Resolves the host (SocketError when it does not resolve) and connects: 0 or -1.
  int connect(const char* host, unsigned short port);

 private:
  Inet_stream_socket* acceptOne(Sockaddr* peer);
};
