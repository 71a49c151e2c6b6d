// The browser's question to the desk over the IPC channel "Joyvale", as tests ask it: the
// child's remaining web time in seconds; 12345 when no desk serves the channel, 54321 when the
// answer is not one.
#pragma once

#include <cstdint>

#include "jbrshelp.h"

namespace jv::test {

inline uint32_t AskTimeLeft() {
  IpcHandle client = nullptr;
  if (IpcClientStartup("Joyvale", &client) != IpcStartupOk) return 12345;
  uint32_t seconds = 0;
  uint32_t length = sizeof seconds;
  const int result = IpcClientRequest(client, IpcTimeLeft, &seconds, &length, 5000);
  IpcClientShutdown(client);
  return result == IpcReplied && length == 4 ? seconds : 54321;
}

}  // namespace jv::test
