/*
 * Decides whether a connection goes directly, through an upstream proxy or through SOCKS, from six
 * slots and a no-proxy list loaded from the INI database. Setters change slots and list under the
 * mutex; decide reads them under the same mutex and returns the address by value, so a caller's
 * route stays valid when a slot changes later. The enable calls change only memory, so
 * loadServerInfoFromINI overwrites their flags. create must run before socketsInfo is used.
 */
#include "MIQIPInformation.h"

#include <arpa/inet.h>

#include <string>

#include "AAutoMutex.h"
#include "IniDatabaseFunctions.h"
#include "NoProxyEntry.h"
#include "SocketError.h"

MIQIPInformation* socketsInfo = nullptr;

namespace {

constexpr const char* kSection = "TCPIP";
// The INI name of each slot, then of the SOCKS server; also the stem of its keys.
constexpr const char* kNames[] = {"HTTPProxy",   "HTTPSProxy", "FTPProxy",
                                  "GopherProxy", "Proxy",      "Socks"};
// Must equal kSlots: kNames and upstreams_ are indexed alike, with the CONNECTPROTOCOL values 0 to
// 4 before it.
constexpr int kSocks = 5;

LiteString setting(const std::string& key) {
  LiteString value;
  GetValueString(kSection, key.c_str(), value);
  return value;
}

// Resolves host and port into the address; false when the host does not resolve.
bool resolveInto(Sockaddr_in& address, const char* host) {
  try {
    address.address(host);
    return true;
  } catch (const SocketError&) {
    return false;
  }
}

}  // namespace

// Neither create nor destroy takes a lock, so no other thread may be using socketsInfo meanwhile.
void MIQIPInformation::create() {
  if (!socketsInfo) socketsInfo = new MIQIPInformation();
}

void MIQIPInformation::destroy() {
  delete socketsInfo;
  socketsInfo = nullptr;
}

// The list is filled without the mutex, as socketsInfo does not point here until construction
// ends. Words count from 1.
MIQIPInformation::MIQIPInformation() {
  loadServerInfoFromINI();
  LiteString list = setting("NoProxy");
  for (unsigned n = 1; n <= list.words(); ++n) {
    noProxy_.push_back(std::make_unique<NoProxyEntry>(LiteString::word(list, n)));
  }
}

MIQIPInformation::~MIQIPInformation() = default;

void MIQIPInformation::loadServerInfoFromINI() {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  loadUpstream(kSocks);
  for (int slot = 0; slot < kSlots; ++slot) loadUpstream(slot);
}

void MIQIPInformation::loadUpstream(int index) {
  // Index 2, for example, reads FTPProxy, FTPProxyPort and FTPProxyEnabled.
  std::string name = kNames[index];
  Upstream& upstream = upstreams_[index];
  LiteString host = setting(name);
  host.trim(LiteString::TRIM_BOTH);
  if (host.isEmpty() || !resolveInto(upstream.address, host)) {
    upstream.enabled = 0;
    return;
  }
  LiteString port = setting(name + "Port");
  if (!port.isEmpty()) upstream.address.port(static_cast<unsigned short>(port.value()));
  upstream.enabled = static_cast<int>(setting(name + "Enabled").value());
}

void MIQIPInformation::setSocksServer(const LiteString& host, unsigned short port, int enabled) {
  setUpstream(kSocks, host, port, enabled);
}

void MIQIPInformation::setProxyServer(const LiteString& host, unsigned short port,
                                      CONNECTPROTOCOL slot, int enabled) {
  // Without the clamp, slot value 5 would overwrite the SOCKS server.
  setUpstream(slot > PROTOCOL_ANY ? PROTOCOL_ANY : slot, host, port, enabled);
}

void MIQIPInformation::setUpstream(int index, const LiteString& host, unsigned short port,
                                   int enabled) {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  std::string name = kNames[index];
  SetValue(kSection, name.c_str(), host);
  SetValue(kSection, (name + "Port").c_str(), std::to_string(port).c_str());
  SetValue(kSection, (name + "Enabled").c_str(), std::to_string(enabled).c_str());
  Upstream& upstream = upstreams_[index];
  // Resolved into a local first, so a failed lookup leaves the slot's old address whole and only
  // clears its flag; the INI keys are already written by then.
  Sockaddr_in address;
  if (!resolveInto(address, host)) {
    upstream.enabled = 0;
    return;
  }
  address.port(port);
  upstream.address = address;
  upstream.enabled = enabled;
}

int MIQIPInformation::enableSocks(int on) {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  upstreams_[kSocks].enabled = on;
  return on;
}

int MIQIPInformation::enableProxy(CONNECTPROTOCOL slot, int on) {
  if (slot > PROTOCOL_ANY) return 0;
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  upstreams_[slot].enabled = on;
  return on;
}

void MIQIPInformation::addNoProxyFor(const LiteString& text) {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  noProxy_.push_back(std::make_unique<NoProxyEntry>(text));
  saveNoProxy();
}

void MIQIPInformation::removeNoProxyFor(const LiteString& text) {
  NoProxyEntry wanted(text);
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  for (auto entry = noProxy_.begin(); entry != noProxy_.end(); ++entry) {
    if (**entry == wanted) {
      noProxy_.erase(entry);
      saveNoProxy();
      // The erase invalidated the iterator, so the loop must end here.
      return;
    }
  }
}

void MIQIPInformation::removeAllNoProxyFor() {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  noProxy_.clear();
  saveNoProxy();
}

void MIQIPInformation::saveNoProxy() {
  LiteString list;
  for (const auto& entry : noProxy_) {
    list += entry->text();
    list += " ";
  }
  // Drops the space after the last entry; the constructor splits the list into words again.
  list.trim(LiteString::TRIM_BOTH);
  SetValue(kSection, "NoProxy", list);
}

MIQIPInformation::Route MIQIPInformation::decide(const char* host, unsigned short port,
                                                 CONNECTPROTOCOL protocol, bool resolved,
                                                 const Sockaddr_in& target) {
  // PROTOCOL_ANY becomes HTTP here too, so own is one of slots 0 to 3; the every-protocol slot is
  // looked at separately.
  if (protocol > PROTOCOL_GOPHER) protocol = PROTOCOL_HTTP;
  char dotted[INET_ADDRSTRLEN] = "";
  if (resolved) {
    in_addr address = target.address();
    inet_ntop(AF_INET, &address, dotted, sizeof dotted);
  }
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  Route route;
  const Upstream& socks = upstreams_[kSocks];
  const Upstream& any = upstreams_[PROTOCOL_ANY];
  const Upstream& own = upstreams_[protocol];
  // Leaves before the list is scanned; a default Route is direct.
  if (!socks.enabled && !any.enabled && !own.enabled) return route;
  for (const auto& entry : noProxy_) {
    if (entry->matches(host, port) || (resolved && entry->matches(dotted, port))) return route;
  }
  // With SOCKS off and both PROTOCOL_ANY and FTP enabled, an FTP connection takes the PROTOCOL_ANY
  // address with CONNECT_PROXY; the FTP slot counts only when both others are off.
  const Upstream& chosen = socks.enabled ? socks : any.enabled ? any : own;
  route.how = socks.enabled ? CONNECT_SOCKS : CONNECT_PROXY;
  route.via = chosen.address;
  return route;
}

bool MIQIPInformation::socksServer(Sockaddr_in& server) {
  mutex_.lock();
  AAutoMutex unlock(&mutex_);
  // When SOCKS is off, server is left untouched.
  if (!upstreams_[kSocks].enabled) return false;
  server = upstreams_[kSocks].address;
  return true;
}
