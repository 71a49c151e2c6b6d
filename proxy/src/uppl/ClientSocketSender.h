// ClientSocketSender: the browser's side of the writers that send to its socket. Sends the
// response head once, before the first data; after a send has failed it sends nothing more,
// so a dead socket is not written again; closes the socket once: cleanly when the response is
// whole, with a reset when it was cut short, so the browser never takes a cut page for a whole
// one. The writer that owns it serialises the calls.
#pragma once

#include <cstddef>

class Inet_stream_socket;
class _DocumentInfo;

class ClientSocketSender {
 public:
  // The socket is not owned.
  explicit ClientSocketSender(Inet_stream_socket* socket) : socket_(socket) {}

  // Sends the head (the first time) and all of the data; false when the socket failed now or
  // earlier.
  bool send(_DocumentInfo& head, const char* data, size_t len);
  // Sends the head if it was never sent, then closes the socket; the first call only. A cut
  // response sends nothing more and resets the connection.
  void finish(_DocumentInfo& head, bool cut = false);

 private:
  void sendHeadOnce(_DocumentInfo& head);
  // Sends nothing once a send has failed.
  bool sendAll(const char* data, size_t len);

  Inet_stream_socket* socket_;
  bool headSent_ = false;
  bool failed_ = false;
  bool finished_ = false;
};
