// The wait of the generators' relays: a server that sends nothing for a long time is waited
// for again and again, since only the connection's end, a failed wait (also at shutdown) or
// the client giving up ends a relay.
#pragma once

class MIQSocket;
class _DataBufferRead;

// True once the connection has data to read or has ended (a read then tells which); false when
// the wait fails or the request buffer was aborted.
bool WaitForServerData(MIQSocket& connection, _DataBufferRead* request);
