/*
 * Gives the exported numbers their values, taken from the engine's own classes where these define
 * them, so that plug-ins and engine compare the same values.
 */
#include "MIQConstants.h"

#include "DataBufferStatus.h"
#include "_DocumentInfo.h"
#include "_MEGMeta.h"

// In C++ a namespace-scope const is internal to its file unless first declared extern; the
// header's declarations give these names external linkage.
const int EOD = DataBufferStatus::EOD;
const int TIMEOUT = DataBufferStatus::TIMEOUT;
const int MEMORY = DataBufferStatus::MEMORY;
const int WRITE_IN_PROGRESS = DataBufferStatus::WRITE_IN_PROGRESS;
const int ABORT = DataBufferStatus::ABORT;
const int NO_BUFFER = DataBufferStatus::NO_BUFFER;
const int INVALID_READ = DataBufferStatus::INVALID_READ;
const int MAX_BUFFER_SIZE = DataBufferStatus::MAX_BUFFER_SIZE;
const int OTHER = DataBufferStatus::OTHER;
// Zero is both handled and edit: compare a result only with the constants of its own kind of call.
const int HANDLED_REQUEST = 0;
const int REJECT_REQUEST = 1;
const int EDIT_RESPONSE = 0;
const int PASS_RESPONSE = 1;
const int REQUESTTYPE_UNKNOWN = _DocumentInfo::REQUESTTYPE_UNKNOWN;
const int REQUESTTYPE_PROXY = _DocumentInfo::REQUESTTYPE_PROXY;
const int REQUESTTYPE_SERVER = _DocumentInfo::REQUESTTYPE_SERVER;
const int REQUESTEDITOR_META = _MEGMeta::REQUESTEDITOR_META;
const int GENERATOR_META = _MEGMeta::GENERATOR_META;
const int EDITOR_META = _MEGMeta::EDITOR_META;
const int MONITOR_META = _MEGMeta::MONITOR_META;
const int PERIODIC_META = _MEGMeta::PERIODIC_META;
const int LOCATION_HEADER = 0;
const int LOCATION_REQUEST = 1;
const int HTTPHEADER_CACHE = 0;
const int HTTPHEADER_NOCACHE = 1;
const int MIQEXCEPTION_NONE = 0;
