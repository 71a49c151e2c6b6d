// The process-wide message manager: records are formatted on the caller's thread and queued;
// one writer thread writes them, one line each and in queue order, to upmiq.log, upmiq.trc
// (in the current folder), standard output or standard error as their type word says.
#pragma once

#include "LiteString.h"
#include "MIQRecord.h"
#include "UpqExport.h"

// Starts the manager and its writer; returns once the writer runs. Does nothing when running.
UPQ_EXPORT void MessageManagerStart();
// Writes every queued record, stops the writer and deletes the manager. Does nothing when none.
UPQ_EXPORT void MessageManagerEnd();
// Queues a copy of the record; dropped while no manager runs.
UPQ_EXPORT void MessageManagerAdd(const MIQRecord& record);
// The current local time in the "%c" form; the string is unchanged while no manager runs.
UPQ_EXPORT void MessageManagerGetCurrentTime(LiteString& timeStamp);
// Substitutes args[0..count) for the format's %s in turn and "%" for %%; the result is cut at
// 1023 bytes. Any other conversion, or a %s without its text, gives "Variable substitution
// failed.  Raw record is: " and the format. Unchanged while no manager runs.
UPQ_EXPORT void MessageManagerFormatRecord(LiteString& message, const char* format,
                                           const char* const* args, int count);
