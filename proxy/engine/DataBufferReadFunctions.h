// Reader handles of the plain function interface: a plug-in's view of a stream it reads.
// Reads return 0, EOD or ABORT (readLine also MAX_BUFFER_SIZE); a read whose wait times out
// returns 0 with no bytes.
#pragma once

#include "MIQHandles.h"
#include "UpqmeglExport.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new handle with a new reader of from's stream, at from's position.
UPQMEGL_EXPORT _databufferread* DataBufferRead_Create(_miqexception* exc, _databufferread* from);
// Replaces h's reader by a new one at from's position (from may be h itself).
UPQMEGL_EXPORT void DataBufferRead_Initialize(_miqexception* exc, _databufferread* h,
                                              _databufferread* from);
// Deletes the reader, which leaves its stream.
UPQMEGL_EXPORT void DataBufferRead_UnInitialize(_miqexception* exc, _databufferread* h);
UPQMEGL_EXPORT void DataBufferRead_Destroy(_miqexception* exc, _databufferread* h);
// A handle around an existing reader.
UPQMEGL_EXPORT _databufferread* DataBufferRead_CreateInternal(_DataBufferRead* reader);
// The stream's facts, once its head is ready. The handle belongs to h.
UPQMEGL_EXPORT _documentinfo* DataBufferRead_docInfo(_miqexception* exc, _databufferread* h);
UPQMEGL_EXPORT int DataBufferRead_read(_miqexception* exc, _databufferread* h, char* buf, int len,
                                       int* got);
// As read, leaving the position where it was.
UPQMEGL_EXPORT int DataBufferRead_peek(_miqexception* exc, _databufferread* h, char* buf, int len,
                                       int* got);
// One line without its line end, as a NUL-terminated text of at most size - 1 characters.
UPQMEGL_EXPORT int DataBufferRead_readLine(_miqexception* exc, _databufferread* h, char* buf,
                                           int size, int* got);
// Closes the reader: later reads return EOD.
UPQMEGL_EXPORT void DataBufferRead_doneReadingData(_miqexception* exc, _databufferread* h);
UPQMEGL_EXPORT void DataBufferRead_setAbort(_miqexception* exc, _databufferread* h);
UPQMEGL_EXPORT int DataBufferRead_isAbort(_miqexception* exc, _databufferread* h);
// Waits until the stream's head is ready.
UPQMEGL_EXPORT void DataBufferRead_ready(_miqexception* exc, _databufferread* h);
UPQMEGL_EXPORT int DataBufferRead_isReady(_miqexception* exc, _databufferread* h);
UPQMEGL_EXPORT _DataBufferRead* DataBufferRead_UnWrap(_miqexception* exc, _databufferread* h);
// Forgets the reader without deleting it.
UPQMEGL_EXPORT void DataBufferRead_ClearReal(_miqexception* exc, _databufferread* h);

#ifdef __cplusplus
}
#endif
