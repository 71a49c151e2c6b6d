/*
 * Builds and edits one IPv4 socket address, kept as a system structure with port and address in
 * network byte order. The other constructors delegate to the one taking an in_addr, which clears
 * the structure first; host texts pass through resolve() before that. The conversion operators
 * hand out the same structure, its size and a readable text.
 */
#include "Sockaddr_in.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>
#include <string>

#include "SocketError.h"

namespace {

in_addr resolve(const char* host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // The IPv4 hint is what makes the cast to sockaddr_in below valid. A null host fails here before
  // getaddrinfo() is asked.
  if (!host || getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) {
    std::string text = std::string("Unable to resolve host name ") + (host ? host : "") + ".";
    SocketError::throwSocketError(nullptr, text.c_str(), SOCKET_LOCATION);
  }
  // The address is copied out before the list that holds it is freed.
  in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return address;
}

}  // namespace

Sockaddr_in::Sockaddr_in() : Sockaddr_in(in_addr{htonl(INADDR_ANY)}, 0) {}

Sockaddr_in::Sockaddr_in(in_addr address, unsigned short port) {
  std::memset(&address_, 0, sizeof address_);
  address_.sin_family = AF_INET;
  address_.sin_port = htons(port);
  address_.sin_addr = address;
}

Sockaddr_in::Sockaddr_in(const char* host, unsigned short port)
    : Sockaddr_in(resolve(host), port) {}

unsigned short Sockaddr_in::port() const {
  return ntohs(address_.sin_port);
}

unsigned short Sockaddr_in::port(unsigned short port) {
  address_.sin_port = htons(port);
  return port;
}

in_addr Sockaddr_in::address(in_addr address) {
  address_.sin_addr = address;
  return address;
}

in_addr Sockaddr_in::address(const char* host) {
  return address(resolve(host));
}

Sockaddr_in::operator sockaddr*() {
  return reinterpret_cast<sockaddr*>(&address_);
}

Sockaddr_in::operator const sockaddr*() const {
  return reinterpret_cast<const sockaddr*>(&address_);
}

Sockaddr_in::operator int() const {
  return static_cast<int>(sizeof address_);
}

Sockaddr_in::operator AString() const {
  if (address_.sin_addr.s_addr == htonl(INADDR_ANY)) return "Any interface address";
  if (address_.sin_addr.s_addr == htonl(INADDR_NONE)) return "No interface address";
  // Never a reverse lookup: it could block the caller on a slow name server.
  char dotted[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &address_.sin_addr, dotted, sizeof dotted);
  return dotted;
}

AString Sockaddr_in::toAString() const {
  return static_cast<AString>(*this);
}
