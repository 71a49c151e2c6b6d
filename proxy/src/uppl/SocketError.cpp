/*
 * Builds, logs and throws the errors of the socket classes. throwSocketCallError() turns a
 * socket's kept error code into a text and passes it to throwSocketError(), which adds the
 * descriptor and the location.
 */
#include "SocketError.h"

#include "Socket.h"

SocketError::SocketError(const char* errorText, unsigned long errorId, Severity severity)
    : AException(errorText, errorId, severity) {}

SocketError::~SocketError() = default;

const char* SocketError::name() const {
  return "SocketError";
}

void SocketError::throwIt() const {
  throw SocketError(*this);
}

int SocketError::fd(const Socket* s) {
  return s->descriptor();
}

void SocketError::throwSocketError(const Socket* s, const char* text,
                                   const AExceptionLocation& where) {
  std::string message = text;
  // An open socket on descriptor 7 gives "Socket  7: Unexpected error from call to bind(): 98";
  // once close() has begun, the text stands alone.
  if (s && s->isOpen()) message = "Socket  " + std::to_string(fd(s)) + ": " + message;
  SocketError error(message.c_str(), 0, unrecoverable);
  error.addLocation(where);
  error.logExceptionData();
  throw error;
}

void SocketError::throwSocketCallError(const Socket* s, const char* call,
                                       const AExceptionLocation& where) {
  // Reads the kept code, not errno, so keepError() has to come first and s must not be null.
  throwSocketError(s, callErrorText(call, s->errno_code()).c_str(), where);
}

std::string SocketError::callErrorText(const char* call, int code) {
  return std::string("Unexpected error from call to ") + call + "(): " + std::to_string(code);
}
