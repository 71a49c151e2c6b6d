/*
 * Works out how to reach the network, makes the connection and records its kind. checkConnection
 * comes first: it sets kind_, which connect and recordConnection act on, and loads the driver
 * library that signing on and off call into. Until then kind_ is None and a first connect fails.
 * The network's state comes through an interface, so the decision does not depend on Qt.
 */
#include "ConnectionControl.h"

#include <QNetworkInformation>
#include <cstdlib>

#include "BrowserKeys.h"
#include "CRegistryKey.h"
#include "DeskStrings.h"
#include "RegistryStore.h"
#include "SecretSetting.h"

namespace jv {
namespace {

class SystemNetworkState final : public NetworkState {
 public:
  Reach reach() const override {
    QNetworkInformation* info = QNetworkInformation::instance();
    // Without a back end nothing is known, and the network is taken to be there. Only a definite
    // disconnection gives None, and it is tested before the medium.
    if (!info) return Reach::LocalNetwork;
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) return Reach::None;
    if (info->transportMedium() == QNetworkInformation::TransportMedium::Cellular)
      return Reach::Modem;
    return Reach::LocalNetwork;
  }
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string readString(CRegistryKey& key, const char* name) {
  char buffer[256] = {};
  uint32_t length = sizeof buffer;
  // A value that cannot be read and an empty one both come back as empty text.
  if (key.QueryStringValue(buffer, name, &length) != 0) return {};
  return buffer;
}

}  // namespace

std::unique_ptr<NetworkState> systemNetworkState() {
  // Must come before the first reach(): QNetworkInformation::instance() returns null until a back
  // end is loaded.
  QNetworkInformation::loadDefaultBackend();
  return std::make_unique<SystemNetworkState>();
}

std::string decodeHexText(const std::string& text) {
  std::string decoded;
  // "4a6F7" gives "Jo": 4 × 16 + 10 = 74 is J, 6 × 16 + 15 = 111 is o, and the 7 has no partner.
  // "41zz42" stops after "A".
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) break;
    decoded += static_cast<char>(high * 16 + low);
  }
  return decoded;
}

ConnectionControl::ConnectionControl(std::unique_ptr<NetworkState> network)
    : network_(std::move(network)) {}

ConnectionControl::~ConnectionControl() = default;

ConnectionControl::Check ConnectionControl::checkConnection(bool onlineService) {
  if (onlineService) {
    kind_ = Kind::OnlineService;
    driver_ = Module::load("netpoke.dll");
    return Check::OnlineService;
  }
  CRegistryKey key;
  if (key.Open(Hive::LocalMachine, kGeneralKey) == 0) {
    std::string type = readString(key, kConnectionTypeValue);
    if (!type.empty()) {
      // 0 settles on the local network without asking the system, and so does text that does not
      // start with a number, since atol gives 0 for it. 1, like an empty or missing setting,
      // leaves the choice to the network's state; other numbers mean no connection.
      long value = std::atol(type.c_str());
      if (value == 0) {
        kind_ = Kind::LocalNetwork;
        return Check::LocalNetwork;
      }
      if (value != 1) {
        kind_ = Kind::None;
        return Check::NoConnection;
      }
    }
  }
  switch (network_->reach()) {
    case NetworkState::Reach::ModemBusy:
      kind_ = Kind::DialUp;
      return Check::ModemBusy;
    case NetworkState::Reach::Modem:
      kind_ = Kind::DialUp;
      return Check::DialUp;
    case NetworkState::Reach::LocalNetwork:
      kind_ = Kind::LocalNetwork;
      return Check::LocalNetwork;
    case NetworkState::Reach::None:
      break;
  }
  kind_ = Kind::None;
  return Check::NoConnection;
}

bool ConnectionControl::connect(bool first) {
  // Later browsers report success without touching kind_ or the driver.
  if (!first) return true;
  bool connected = false;
  switch (kind_) {
    case Kind::OnlineService:
      connected = signOn();
      break;
    case Kind::DialUp:  // dialling is a stand-in: the line counts as up
    case Kind::LocalNetwork:
      connected = true;
      break;
    case Kind::None:
      break;
  }
  // A failed sign-on drops the online-service kind, so a later recordConnection does not try to
  // sign off.
  if (!connected) kind_ = Kind::None;
  return connected;
}

bool ConnectionControl::signOn() {
  auto init = driver_.function<int (*)()>("QRLY_AOLInit");
  auto launch = driver_.function<int (*)(const char*, const char*)>("QRLY_AOLLaunch");
  // Both entry points are looked up before init runs, so a library lacking either one is not
  // started.
  if (!init || !launch || !init()) return false;
  CRegistryKey key;
  if (key.Open(Hive::LocalMachine, kGeneralKey) != 0) return false;
  std::string screenName = readString(key, kScreenNameValue);
  std::string passwordText;
  auto secret = SecretSetting::Find(DeskString(IDS_GENERAL_SECTION), DeskString(IDS_AOL_PASSWORD));
  if (!secret || secret->Read(&passwordText) != 0) return false;
  // Only the low byte of the result decides: 1 is success, while 256 counts as failure.
  return (launch(screenName.c_str(), decodeHexText(passwordText).c_str()) & 0xFF) != 0;
}

void ConnectionControl::recordConnection(bool hangUp) {
  // The stored numbers are not those of Kind: 2 is the online service, 0 the local network, and 1
  // stands for both dial-up and no connection.
  uint32_t mode = kind_ == Kind::OnlineService ? 2 : kind_ == Kind::LocalNetwork ? 0 : 1;
  if (hangUp) {
    if (mode == 2) {
      // Sign off, then free, then unload: the functions live in the library and cannot be called
      // once it is gone. Either is skipped when the library does not have it.
      if (auto signOff = driver_.function<int (*)()>("QRLY_AOLSignOff")) signOff();
      if (auto release = driver_.function<int (*)()>("QRLY_AOLFree")) release();
      driver_.unload();
    }
    // Hanging a dial-up line up is a stand-in: there is no line to drop.
    mode = 0;
  }
  CRegistryKey key;
  if (key.Create(Hive::LocalMachine, kBrowserKey) == 0)
    key.SetDWordValue(mode, kConnectModeValue, REG_DWORD);
}

}  // namespace jv
