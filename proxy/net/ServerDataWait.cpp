#include "ServerDataWait.h"

#include "MIQSocket.h"
#include "_DataBufferRead.h"

namespace {

// Seconds of one wait; a time-out only starts the next.
constexpr int kWaitSeconds = 300;

}  // namespace

bool WaitForServerData(MIQSocket& connection, _DataBufferRead* request) {
  for (;;) {
    int ready = connection.dataAvailable(kWaitSeconds);
    if (ready == 0 || request->isAbort()) return false;
    if (ready != MIQSocket::WAIT_TIMEOUT) return true;
  }
}
