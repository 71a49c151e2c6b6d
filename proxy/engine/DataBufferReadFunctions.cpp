/*
 * Wraps C++ stream readers in plain handles for callers of a C interface. A handle holds the
 * reader and, once asked for, a second handle on the stream's facts; both are replaced or dropped
 * together. Calls that may raise an exception run inside guarded, which is given the exception
 * record, the function's name and, where there is a result, a fallback value.
 */
#include "DataBufferReadFunctions.h"

#include <memory>

#include "DataBufferStatus.h"
#include "InterfaceGuard.h"
#include "_DataBufferRead.h"

namespace {

// The handle of the facts belongs to the reader's handle; the facts belong to the stream.
void dropDocInfo(_databufferread* h) {
  delete h->docInfo;
  h->docInfo = nullptr;
}

void release(_databufferread* h) {
  // The facts handle wraps what this reader's stream returned. If it were kept, a reused handle
  // would go on giving the facts of the earlier stream.
  dropDocInfo(h);
  delete h->object;
  // With both pointers null, releasing the handle again deletes nothing.
  h->object = nullptr;
}

int readSome(_miqexception* exc, const char* function, _databufferread* h, char* buf, int len,
             int* got, int peek) {
  return guarded(exc, function, DataBufferStatus::OTHER, [&] {
    // The count goes through a local because `got` may be null. *got is written only after
    // readData returns, so an exception leaves the caller's value as it was.
    int count = 0;
    int status = h->object->readData(buf, len, count, peek);
    if (got) *got = count;
    return status;
  });
}

}  // namespace

_databufferread* DataBufferRead_Create(_miqexception* exc, _databufferread* from) {
  return guarded<_databufferread*>(exc, __func__, nullptr, [&] {
    // The unique_ptr owns the reader until the handle exists, so a failed allocation of the handle
    // does not leak it.
    auto reader = std::make_unique<_DataBufferRead>(*from->object);
    auto* h = new _databufferread{reader.get(), nullptr, nullptr};
    reader.release();
    return h;
  });
}

void DataBufferRead_Initialize(_miqexception* exc, _databufferread* h, _databufferread* from) {
  guarded(exc, __func__, [&] {
    // Made before h is released: when from is h, the old reader is the source of the copy. It also
    // means that a failed construction leaves h unchanged.
    auto reader = std::make_unique<_DataBufferRead>(*from->object);
    release(h);
    h->object = reader.release();
  });
}

void DataBufferRead_UnInitialize(_miqexception* exc, _databufferread* h) {
  guarded(exc, __func__, [&] { release(h); });
}

void DataBufferRead_Destroy(_miqexception* exc, _databufferread* h) {
  guarded(exc, __func__, [&] {
    release(h);
    delete h;
  });
}

_databufferread* DataBufferRead_CreateInternal(_DataBufferRead* reader) {
  return guarded<_databufferread*>(nullptr, __func__, nullptr, [&] {
    // The handle takes the pointer itself, so Destroy will delete this reader unless ClearReal is
    // called first.
    return new _databufferread{reader, nullptr, nullptr};
  });
}

_documentinfo* DataBufferRead_docInfo(_miqexception* exc, _databufferread* h) {
  return guarded<_documentinfo*>(exc, __func__, nullptr, [&] {
    // Made on the first call and returned again by later ones. The pointer is valid until h is
    // initialised anew, uninitialised, cleared or destroyed.
    if (!h->docInfo) h->docInfo = new _documentinfo{h->object->docInfo(1), nullptr};
    return h->docInfo;
  });
}

int DataBufferRead_read(_miqexception* exc, _databufferread* h, char* buf, int len, int* got) {
  return readSome(exc, __func__, h, buf, len, got, 0);
}

int DataBufferRead_peek(_miqexception* exc, _databufferread* h, char* buf, int len, int* got) {
  return readSome(exc, __func__, h, buf, len, got, 1);
}

int DataBufferRead_readLine(_miqexception* exc, _databufferread* h, char* buf, int size, int* got) {
  return guarded(exc, __func__, DataBufferStatus::OTHER, [&] {
    int count = 0;
    int status = h->object->readLine(buf, size, count);
    if (got) *got = count;
    return status;
  });
}

void DataBufferRead_doneReadingData(_miqexception* exc, _databufferread* h) {
  guarded(exc, __func__, [&] { h->object->doneReading(); });
}

void DataBufferRead_setAbort(_miqexception* exc, _databufferread* h) {
  guarded(exc, __func__, [&] { h->object->setAbort(); });
}

int DataBufferRead_isAbort(_miqexception* exc, _databufferread* h) {
  // The fallback 0 is also the answer for a stream that was not aborted.
  return guarded(exc, __func__, 0, [&] { return h->object->isAbort(); });
}

void DataBufferRead_ready(_miqexception* exc, _databufferread* h) {
  guarded(exc, __func__, [&] { h->object->waitUntilReady(); });
}

int DataBufferRead_isReady(_miqexception* exc, _databufferread* h) {
  return guarded(exc, __func__, 0, [&] { return h->object->isReady(); });
}

_DataBufferRead* DataBufferRead_UnWrap(_miqexception* exc, _databufferread* h) {
  clearStatus(exc);
  // The handle keeps its reader; the caller must not delete it.
  return h->object;
}

// For a reader that is owned elsewhere: a Destroy after this call frees the handle alone.
void DataBufferRead_ClearReal(_miqexception* exc, _databufferread* h) {
  clearStatus(exc);
  dropDocInfo(h);
  h->object = nullptr;
}
