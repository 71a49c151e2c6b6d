/*
 * Checks a channel name's length, first character and absence of slash and NUL.
 */
#include "IpcChannelName.h"

namespace jv {

bool isIpcChannelName(const std::string& name) {
  return !name.empty() && name.size() <= kIpcMaxName && name[0] != '.' &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

}  // namespace jv
