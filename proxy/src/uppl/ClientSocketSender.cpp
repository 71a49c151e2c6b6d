/*
 * Every byte goes out through sendAll(), for which a short write or a SocketError is a lasting
 * failure. send() and finish() share sendHeadOnce(), so a whole response without data still gets
 * its head.
 */
#include "ClientSocketSender.h"

#include <sys/socket.h>

#include <cstring>

#include "Inet_stream_socket.h"
#include "SocketError.h"
#include "_DocumentInfo.h"

bool ClientSocketSender::sendAll(const char* data, size_t len) {
  if (failed_) return false;
  try {
    failed_ = socket_->writeAll(data, len) != len;
  } catch (const SocketError&) {
    failed_ = true;
  }
  return !failed_;
}

void ClientSocketSender::sendHeadOnce(_DocumentInfo& head) {
  if (headSent_) return;
  // Set before the write, so a head that fails is not tried again; the failure stays in failed_.
  headSent_ = true;
  const char* text = head.header();
  sendAll(text, std::strlen(text));
}

bool ClientSocketSender::send(_DocumentInfo& head, const char* data, size_t len) {
  sendHeadOnce(head);
  return sendAll(data, len);
}

void ClientSocketSender::finish(_DocumentInfo& head, bool cut) {
  if (finished_) return;
  finished_ = true;
  if (cut) {
    // Dissolving the connection sends a reset, where the close's shutdown would end it
    // cleanly.
    sockaddr unspecified{};
    unspecified.sa_family = AF_UNSPEC;
    ::connect(socket_->descriptor(), &unspecified, sizeof unspecified);
  } else {
    sendHeadOnce(head);
  }
  // An error while closing is dropped: finished_ is already set, so no later call closes again.
  try {
    socket_->close();
  } catch (const SocketError&) {
  }
}
