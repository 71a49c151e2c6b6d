// Stream_socket: a connection-oriented socket, with a buffered iostream over the connection.
#pragma once

#include <iostream>

#include "Sockbuf.h"
#include "Socket.h"
#include "UpqExport.h"

class UPQ_EXPORT Stream_socket : public Socket {
 public:
  // Not open.
  Stream_socket();
  // Opens a socket.
  Stream_socket(int domain, int protocol);
  // Adopts an open descriptor.
  Stream_socket(int domain, int protocol, int fd);
  // Opens and connects; SocketError when the connect fails.
  Stream_socket(const Sockaddr& to, int domain, int protocol);
  ~Stream_socket() override;

  // The next connection as a new socket of this socket's domain and protocol (the caller
  // deletes it); null when memory is exhausted. SocketError when the accept fails or the
  // system reports a longer peer address than `peer` holds.
  virtual Stream_socket* accept();
  virtual Stream_socket* accept(Sockaddr& peer);
  // SocketError as getsockname() raises it.
  void getpeername(Sockaddr& address);

  std::iostream& stream() { return stream_; }

 protected:
  // Connects or raises the call error of "connect".
  void connectOrRaise(const Sockaddr& to);
  // Accepts one connection and hands its close-on-exec descriptor to the caller.
  int acceptDescriptor(Sockaddr* peer);
  // Closes an accepted descriptor for which no socket object could be made.
  static void closeUnless(const Socket* made, int fd);

 private:
  Stream_socket* acceptOne(Sockaddr* peer);

  Sockbuf buffer_{*this};
  std::iostream stream_{&buffer_};
};
