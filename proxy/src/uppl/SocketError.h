// SocketError: the failure of a socket operation. Every raise goes through the two static
// operations, which log the error before it is thrown.
#pragma once

#include <string>

#include "AException.h"
#include "UpqExport.h"

class Socket;

// Where a socket error was raised: the unit "sockets", the function and the line.
#define SOCKET_LOCATION AExceptionLocation("sockets", __func__, __LINE__)

class UPQ_EXPORT SocketError : public AException {
 public:
  SocketError(const char* errorText, unsigned long errorId, Severity severity);
  SocketError(const SocketError& other) = default;
  ~SocketError() override;

  const char* name() const override;

  // The socket's descriptor.
  static int fd(const Socket* s);
  // Raises "Socket  <descriptor>: <text>" when s is given and open, else the text alone.
  [[noreturn]] static void throwSocketError(const Socket* s, const char* text,
                                            const AExceptionLocation& where);
  // Raises "Unexpected error from call to <call>(): <s's last error code>".
  [[noreturn]] static void throwSocketCallError(const Socket* s, const char* call,
                                                const AExceptionLocation& where);
  // The text of a failed system call with that error code.
  static std::string callErrorText(const char* call, int code);

 private:
  void throwIt() const override;
};
