// Sockaddr: a socket address as the system calls take it.
#pragma once

#include <sys/socket.h>

#include "AString.h"
#include "UpqExport.h"

class UPQ_EXPORT Sockaddr {
 public:
  virtual ~Sockaddr();

  // The system's address structure.
  virtual operator sockaddr*() = 0;
  virtual operator const sockaddr*() const = 0;
  // Its length in bytes.
  virtual operator int() const = 0;
  // A readable form.
  virtual operator AString() const = 0;
  virtual AString toAString() const = 0;
};
