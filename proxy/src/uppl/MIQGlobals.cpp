/*
 * Defines the process-wide masks, switch and event pointers, and a static object that creates the
 * two events and deletes them again.
 */
#include "MIQGlobals.h"

#include "MIQEventSemaphore.h"

std::atomic<long> miqLogOptions{0x1000F1};
std::atomic<long> miqTraceOptions{0x2};
std::atomic<long> miqEnabled{1};
MIQEventSemaphore* miqAllPluginsLoaded = nullptr;
MIQEventSemaphore* miqTerminating = nullptr;

namespace {

// The library's load and unload work.
struct LibraryLifetime {
  LibraryLifetime() {
    miqAllPluginsLoaded = new MIQEventSemaphore(0);
    miqTerminating = new MIQEventSemaphore(0);
  }
  ~LibraryLifetime() {
    delete miqAllPluginsLoaded;
    // Null again, so that a null test can tell the event is gone.
    miqAllPluginsLoaded = nullptr;
    delete miqTerminating;
    miqTerminating = nullptr;
  }
};

const LibraryLifetime lifetime;

}  // namespace
