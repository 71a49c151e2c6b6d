// The framework's process-wide switches and events. The option masks say which log and trace
// records are wanted (MIQRecord's bits); any thread may read them while a host changes them.
#pragma once

#include <atomic>

#include "UpqExport.h"

class MIQEventSemaphore;

// FLAVOR_LOG, TYPE_GENERAL to TYPE_SEVERE and TO_FILE at load.
extern UPQ_EXPORT std::atomic<long> miqLogOptions;
// FLAVOR_TRACE alone at load: no trace record is wanted until a host adds type bits.
extern UPQ_EXPORT std::atomic<long> miqTraceOptions;
// The framework's on/off switch, 1 at load.
extern UPQ_EXPORT std::atomic<long> miqEnabled;
// Posted by the engine once its plug-ins are loaded, and when it shuts down. They live from
// library load to library unload.
extern UPQ_EXPORT MIQEventSemaphore* miqAllPluginsLoaded;
extern UPQ_EXPORT MIQEventSemaphore* miqTerminating;
