// The engine's life cycle as a host drives it: MIQServerInit, then MIQServerProcessRequests on
// a thread of the host's until MIQServerShutdown (or SIGINT/SIGTERM), then MIQServerTerm.
#pragma once

#include <atomic>

#include "AMutex.h"
#include "List.h"
#include "UpqmeglExport.h"
#include "_miqiitargs.h"

class BaseClientRequest;

// Deletable through its pointer; a graphical host supplies the class.
class UPQMEGL_EXPORT GUINotification {
 public:
  virtual ~GUINotification();
};

// The start-up record; its port is the port in use once the engine listens.
extern UPQMEGL_EXPORT _miqiitargs initArgs;
// 0 while serving; MIQServerShutdown increments it, MIQServerTerm sets it to 1 while it ends
// the requests and back to 0 when it returns.
extern UPQMEGL_EXPORT std::atomic<int> finished;
// Every request started and not yet deleted, in order of arrival; the list owns them.
extern UPQMEGL_EXPORT List<BaseClientRequest*> clientRequests;
extern UPQMEGL_EXPORT AMutex mtxClientRequests;
extern UPQMEGL_EXPORT GUINotification* guiNotify;

// 0 when the engine has started; -1 when another engine of this data root is still running
// after a few seconds (one that was killed may need a moment to be gone). Blocks
// SIGINT and SIGTERM in the calling thread, so a host calls it before making threads of its
// own: the engine takes those signals on a thread of its own while it serves.
UPQMEGL_EXPORT int MIQServerInit(_miqiitargs* args);
// Serves connections until shutdown: 0. Returns at once when the port cannot be bound.
UPQMEGL_EXPORT int MIQServerProcessRequests();
// From any thread: waits up to `milliseconds` for MIQServerProcessRequests to listen. TRUE
// while it accepts connections; FALSE when the time ran out, the port could not be bound or
// the accept loop has ended.
UPQMEGL_EXPORT int MIQServerWaitUntilListening(long milliseconds);
// Ends the accept loop; from any thread.
UPQMEGL_EXPORT void MIQServerShutdown();
// Aborts the requests still running, waits a bounded time for them, then stops the engine: 0.
UPQMEGL_EXPORT int MIQServerTerm();
// What SIGINT and SIGTERM do while the engine serves.
UPQMEGL_EXPORT void BreakRequest(int signal);
UPQMEGL_EXPORT int IsMIQEnabled();
// Switches between the full and the base rule set and keeps the choice in the settings.
UPQMEGL_EXPORT void EnableMIQ(int enable);
UPQMEGL_EXPORT const char* GetMIQVersion();
