// jbrshelp: the IPC channel between the desk and the children's browser, the browser as the
// desktop's handler of web pages while the desk runs, and the drive-autorun switch.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define JBRSHELP_API __attribute__((visibility("default")))

// Longest channel name.
#define IPC_MAX_NAME 64
// Size of the block's header; a request or reply carries at most block size - 20 bytes.
#define IPC_HEADER_SIZE 20
// A time-out that never runs out.
#define IPC_INFINITE 0xFFFFFFFFu

typedef void* IpcHandle;

// Request codes of the library; every other code goes to the server's callback. The desk's
// channel "Joyvale" uses 1 (remaining web time: no data, reply one 32-bit count of seconds)
// and 2 (the browser closed: no data, no reply).
enum IpcRequestCode { IpcConnect = -1, IpcDisconnect = -2, IpcTimeLeft = 1, IpcBrowserClosed = 2 };

enum IpcListenResult {
  IpcListenOk = 0,
  IpcListenNoBlock = 1,      // the channel cannot be made (name served already, bad size...)
  IpcListenNoThread = 2,     // the server thread cannot be started
  IpcListenBadArgument = 3,  // no out pointer, no name, or a name longer than 64 characters
};

enum IpcStartupResult {
  IpcStartupOk = 0,
  IpcStartupNoServer = 1,     // nobody of this user serves the channel
  IpcStartupNoSocket = 2,     // the system gives no socket
  IpcStartupBadArgument = 3,  // as for IpcServerListen
};

enum IpcRequestResult {
  IpcNoReply = 0,       // answered without data
  IpcReplied = 1,       // the reply is in the buffer, its length in *length
  IpcTimeout = 2,       // no answer in time; *length is 0 and a late answer is dropped
  IpcServerClosed = 3,  // the server is gone
  IpcBadHandle = 4,     // unknown handle, no length, or a request longer than the block holds
};

// Called on the server thread, one request at a time: `data` is the block's data area, which
// holds block size - 20 bytes; `length` is the request's length. The reply is written into
// the data area; the result is its length, 0 for no reply.
typedef int (*IpcServerCallback)(int code, void* data, int length);

JBRSHELP_API int IpcServerListen(IpcServerCallback callback, const char* name, IpcHandle* out,
                                 int blockSize);
// Ends the channel: connected clients see it closed. Waits at most 5000 ms for a callback that
// is running; its answer is then dropped.
JBRSHELP_API void IpcServerShutdown(IpcHandle server);

JBRSHELP_API int IpcClientStartup(const char* name, IpcHandle* out);
// Sends a request of *length bytes from `buffer` and waits up to `timeout` ms (IPC_INFINITE:
// no limit) for the answer; a reply fills at most the *length bytes given.
JBRSHELP_API int IpcClientRequest(IpcHandle client, int code, void* buffer, uint32_t* length,
                                  uint32_t timeout);
JBRSHELP_API void IpcClientShutdown(IpcHandle client);
// The channel's block size, or -1 for an unknown handle.
JBRSHELP_API int IpcClientGetMaxBlockSize(IpcHandle client);

// Makes the children's browser the handler of web pages (HTML files, http and https
// addresses), keeping the user's own choices to give back. 1 on success.
JBRSHELP_API int JoyBrowserShellRegister(void);
// Gives the user's own choices back. 1 on success.
JBRSHELP_API int JoyBrowserShellUnregister(void);
// Switches drive autorun off through the user's Explorer policy, keeping the old value. 1 on
// success.
JBRSHELP_API int JVSupressAutoRun(void);
// Puts the user's autorun policy back. 1 on success.
JBRSHELP_API int JVResetAutoRun(void);

#ifdef __cplusplus
}
#endif
