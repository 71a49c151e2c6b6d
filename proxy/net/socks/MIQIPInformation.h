// MIQIPInformation: how the proxy reaches origin servers. One object per process, reached
// through socketsInfo: the upstream proxy of each protocol and of every protocol, the SOCKS 4
// server, and the hosts that are always reached directly. The settings live in section "TCPIP"
// of the INI database. One mutex guards every slot, flag and the no-proxy list.
#pragma once

#include <memory>
#include <vector>

#include "AMutex.h"
#include "LiteString.h"
#include "Sockaddr_in.h"
#include "UpqsocksExport.h"

class NoProxyEntry;

class UPQSOCKS_EXPORT MIQIPInformation {
 public:
  // The protocol of a connection; PROTOCOL_ANY names the every-protocol slot of the setters.
  enum CONNECTPROTOCOL {
    PROTOCOL_HTTP = 0,
    PROTOCOL_HTTPS = 1,
    PROTOCOL_FTP = 2,
    PROTOCOL_GOPHER = 3,
    PROTOCOL_ANY = 4
  };
  // How a connection was made.
  enum PEERCONNECT_TYPE { CONNECT_DIRECT = 0, CONNECT_PROXY = 1, CONNECT_SOCKS = 2 };

  // Where a connection goes: the way and the address to connect to (the SOCKS server or the
  // upstream proxy; unused for a direct connection).
  struct Route {
    PEERCONNECT_TYPE how = CONNECT_DIRECT;
    Sockaddr_in via;
  };

  // Builds the object into socketsInfo when there is none: reads the servers and the NoProxy
  // list from the INI database.
  static void create();
  // Deletes it and clears socketsInfo.
  static void destroy();

  ~MIQIPInformation();
  MIQIPInformation(const MIQIPInformation&) = delete;
  MIQIPInformation& operator=(const MIQIPInformation&) = delete;

  // Rereads the SOCKS server and the five proxy slots (not the no-proxy list).
  void loadServerInfoFromINI();
  // Write the setting to the INI database, then resolve it: an unresolvable host disables it.
  // A slot above PROTOCOL_ANY is taken as PROTOCOL_ANY.
  void setSocksServer(const LiteString& host, unsigned short port, int enabled);
  void setProxyServer(const LiteString& host, unsigned short port, CONNECTPROTOCOL slot,
                      int enabled);
  // Set a flag without writing the INI database; return it. A slot above PROTOCOL_ANY changes
  // nothing and gives 0.
  int enableSocks(int on);
  int enableProxy(CONNECTPROTOCOL slot, int on);

  // Each saves the list to "TCPIP"/"NoProxy" after changing it.
  void addNoProxyFor(const LiteString& text);
  // Removes the first entry that parses equal to text; nothing is saved when none is.
  void removeNoProxyFor(const LiteString& text);
  void removeAllNoProxyFor();

  // The route to host and port for the protocol (above PROTOCOL_GOPHER taken as HTTP): direct
  // when no upstream is enabled or a no-proxy entry matches the name or, when resolved, the
  // target's dotted address; else SOCKS, else the every-protocol proxy, else the protocol's.
  Route decide(const char* host, unsigned short port, CONNECTPROTOCOL protocol, bool resolved,
               const Sockaddr_in& target);
  // The SOCKS server when SOCKS is enabled.
  bool socksServer(Sockaddr_in& server);

 private:
  static constexpr int kSlots = 5;
  // A slot's address and flag; index kSlots is the SOCKS server.
  struct Upstream {
    Sockaddr_in address;
    int enabled = 0;
  };

  MIQIPInformation();
  // Reads one upstream's settings into its slot, under the mutex.
  void loadUpstream(int index);
  // Writes the setting and resolves it into the slot, under the mutex.
  void setUpstream(int index, const LiteString& host, unsigned short port, int enabled);
  // Writes the entries' texts to "TCPIP"/"NoProxy", under the mutex.
  void saveNoProxy();

  Upstream upstreams_[kSlots + 1];
  std::vector<std::unique_ptr<NoProxyEntry>> noProxy_;
  AMutex mutex_;
};

// The one object; null until create().
extern UPQSOCKS_EXPORT MIQIPInformation* socketsInfo;
