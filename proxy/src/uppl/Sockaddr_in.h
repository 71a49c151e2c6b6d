// Sockaddr_in: an IPv4 address and port. Host texts are a dotted address or a host name, of
// which the first IPv4 address is taken.
#pragma once

#include <netinet/in.h>

#include "Sockaddr.h"
#include "UpqExport.h"

class UPQ_EXPORT Sockaddr_in : public Sockaddr {
 public:
  // Any interface, port 0.
  Sockaddr_in();
  Sockaddr_in(in_addr address, unsigned short port);
  // SocketError "Unable to resolve host name <host>." when the host does not resolve.
  Sockaddr_in(const char* host, unsigned short port);

  // Ports in host order.
  unsigned short port() const;
  unsigned short port(unsigned short port);
  in_addr address() const { return address_.sin_addr; }
  in_addr address(in_addr address);
  // Resolves and stores the host's address; raises as the constructor does.
  in_addr address(const char* host);

  operator sockaddr*() override;
  operator const sockaddr*() const override;
  // 16.
  operator int() const override;
  // "Any interface address", "No interface address" (all bits set), else the dotted form.
  operator AString() const override;
  AString toAString() const override;

 private:
  sockaddr_in address_;
};
