// Short forms of the framework's logging convention for code of this library: the record is
// built only when the option mask wants its type.
#pragma once

#include "UpqExport.h"

// Queues the record when `options` has `type`; the record keeps the mask's flavour and
// destinations.
void LogWhenWanted(long options, long type, long area, const char* format,
                   const char* arg1 = nullptr, const char* arg2 = nullptr);
// An error record (area 0) to the log and to the trace, each when its mask wants errors.
UPQ_EXPORT void LogError(const char* format, const char* arg);
