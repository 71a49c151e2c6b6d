// The entry that the protocol library exports for CONNECT requests: the browser's socket, the
// request head as read and the request line's host and port. Its result goes to the caller.
#pragma once

class MIQSocket;

extern "C" {
typedef int (*HTTPSHandlerEntry)(MIQSocket* client, const char* requestHead, const char* target);
}
