// ListenerShutdown: the process-wide signal that the listening socket was closed at shutdown.
// Waits poll its descriptor beside their own socket, so closing the listener wakes them all at
// once. The event descriptor is made once and lives as long as the process, so it is never
// closed under a waiting thread.
#pragma once

namespace ListenerShutdown {
// A listener exists: waits watch the signal from now on, cleared.
void arm();
// The listener was closed: every wait that watches the signal ends.
void fire();
// The listener is gone: waits stop watching the signal.
void disarm();
// The descriptor a wait polls for readability, or -1 while no listener exists.
int descriptor();
}  // namespace ListenerShutdown
