// How the stand-in launcher library reaches the stand-in AOL client: the client serves DDE-lite
// service "AOL", topic "Launch32". A request of item "state" answers "online <screen name>" or
// "offline"; the command "signon\n<screen name>\n<password>" signs on, acknowledged when the
// screen name is one of the client's. The client's screen names are in aol.ini of its folder,
// section "ScreenNames", keys "Name1" to "Name5" and "LastUsed".
#pragma once

namespace jv::aolstandin {

inline constexpr const char* kService = "AOL";
inline constexpr const char* kTopic = "Launch32";
inline constexpr const char* kStateItem = "state";
inline constexpr const char* kSignOnCommand = "signon";
inline constexpr const char* kSettingsFile = "aol.ini";
inline constexpr const char* kNamesSection = "ScreenNames";

}  // namespace jv::aolstandin
