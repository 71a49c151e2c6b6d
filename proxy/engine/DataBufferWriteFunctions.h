// Writer handles of the plain function interface: a plug-in's view of a stream it writes.
// Writes return 0, EOD (everything was written already) or ABORT.
#pragma once

#include "MIQHandles.h"
#include "UpqmeglExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new handle with a new stream; *first receives a new handle on its first reader. The size
// hint has no effect.
UPQMEGL_EXPORT _databufferwrite* DataBufferWrite_Create(_miqexception* exc, _databufferread** first,
                                                        int hint);
// Deletes h's writer, then as Create.
UPQMEGL_EXPORT void DataBufferWrite_Initialize(_miqexception* exc, _databufferwrite* h,
                                               _databufferread** first, int hint);
// Deletes the writer: its stream ends for the readers.
UPQMEGL_EXPORT void DataBufferWrite_UnInitialize(_miqexception* exc, _databufferwrite* h);
UPQMEGL_EXPORT void DataBufferWrite_Destroy(_miqexception* exc, _databufferwrite* h);
UPQMEGL_EXPORT _databufferwrite* DataBufferWrite_CreateInternal(_DataBufferWrite* writer);
// The stream's facts, without waiting. The handle belongs to h.
UPQMEGL_EXPORT _documentinfo* DataBufferWrite_docInfo(_miqexception* exc, _databufferwrite* h);
UPQMEGL_EXPORT int DataBufferWrite_write(_miqexception* exc, _databufferwrite* h, char* data,
                                         int len);
// The data, then CR LF.
UPQMEGL_EXPORT int DataBufferWrite_writeLine(_miqexception* exc, _databufferwrite* h, char* data,
                                             int len);
// Copies what r has not read yet and marks all data written.
UPQMEGL_EXPORT void DataBufferWrite_writeRemaining(_miqexception* exc, _databufferwrite* h,
                                                   _databufferread* r);
UPQMEGL_EXPORT void DataBufferWrite_allDataWritten(_miqexception* exc, _databufferwrite* h);
UPQMEGL_EXPORT void DataBufferWrite_setAbort(_miqexception* exc, _databufferwrite* h);
UPQMEGL_EXPORT int DataBufferWrite_isAbort(_miqexception* exc, _databufferwrite* h);
// Seconds a reader waits for data.
UPQMEGL_EXPORT void DataBufferWrite_setTimeout(_miqexception* exc, _databufferwrite* h,
                                               int seconds);
// After this many bytes the next write aborts the stream.
UPQMEGL_EXPORT void DataBufferWrite_setByteLimit(_miqexception* exc, _databufferwrite* h,
                                                 int bytes);
// How far the writer may run ahead of its slowest reader (0: no limit).
UPQMEGL_EXPORT void DataBufferWrite_setMaxLeadLength(_miqexception* exc, _databufferwrite* h,
                                                     int bytes);
UPQMEGL_EXPORT _DataBufferWrite* DataBufferWrite_UnWrap(_miqexception* exc, _databufferwrite* h);
// Forgets the writer without deleting it.
UPQMEGL_EXPORT void DataBufferWrite_ClearReal(_miqexception* exc, _databufferwrite* h);

#ifdef __cplusplus
}
#endif
