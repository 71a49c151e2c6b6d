// How the computer reaches the Internet, and the first browser's connection: the local
// network, a dial-up line (stand-ins that report and do nothing), or the online-service
// client driven by the driver library netpoke.
#pragma once

#include <memory>
#include <string>

#include "ModuleLoader.h"

namespace jv {

// What the system says of the network.
class NetworkState {
 public:
  enum class Reach { LocalNetwork, Modem, ModemBusy, None };
  virtual ~NetworkState() = default;
  virtual Reach reach() const = 0;
};

// Qt's network information: no back end or an unknown reachability counts as the local
// network, a cellular link as the modem.
std::unique_ptr<NetworkState> systemNetworkState();

// Two hexadecimal digits per character, read from the start; the text ends at the first pair
// that is not hexadecimal, and a last single character is dropped.
std::string decodeHexText(const std::string& text);

class ConnectionControl {
 public:
  enum class Kind { DialUp = 1, LocalNetwork = 2, OnlineService = 3, None = 4 };
  enum class Check {
    LocalNetwork = 0,
    DialUp = 1,
    ModemBusy = 2,
    NoConnection = 3,
    OnlineService = 4
  };

  explicit ConnectionControl(std::unique_ptr<NetworkState> network);
  ~ConnectionControl();

  // Decides the kind of connection from the switch, the general setting
  // "InternetConnectionType" and the network's state.
  Check checkConnection(bool onlineService);
  // Makes the connection; only the first browser acts. False leaves the kind none.
  bool connect(bool first);
  // Optionally hangs up, then writes "ConnectMode" under the browser key.
  void recordConnection(bool hangUp);

  Kind kind() const { return kind_; }

 private:
  bool signOn();

  std::unique_ptr<NetworkState> network_;
  Kind kind_ = Kind::None;
  Module driver_;
};

}  // namespace jv
