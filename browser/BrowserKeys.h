// Where the browser keeps its settings in the registry store (HKEY_LOCAL_MACHINE).
#pragma once

namespace jv {

inline constexpr const char* kBrowserKey = "SOFTWARE\\Quorly\\Joyvale\\Browser";
inline constexpr const char* kGeneralKey = "SOFTWARE\\Quorly\\Joyvale\\Paramètres généraux";
inline constexpr const char* kWidthValue = "xSize";
inline constexpr const char* kHeightValue = "ySize";
inline constexpr const char* kConnectModeValue = "ConnectMode";
inline constexpr const char* kHomePageValue = "Home Page";
inline constexpr const char* kConnectionTypeValue = "InternetConnectionType";
inline constexpr const char* kScreenNameValue = "AOLScreenName";

}  // namespace jv
