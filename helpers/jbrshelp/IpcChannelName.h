// Where an IPC channel lives: the socket <run>/ipc/<name>.
#pragma once

#include <string>
#include <string_view>

namespace jv {

inline constexpr std::string_view kIpcFolder = "ipc";
inline constexpr size_t kIpcMaxName = 64;

// Whether `name` can name a channel: one plain file name of 1 to 64 characters.
bool isIpcChannelName(const std::string& name);

}  // namespace jv
