/*
 * Wraps C++ stream writers in plain handles, as the reader functions do for readers. Making a
 * writer also makes the stream's first reader, which goes out in a handle of its own and is from
 * then on destroyed separately. Once data is written, the caller marks the end with allDataWritten
 * or writeRemaining, or gives up with setAbort. Calls on the writer run inside guarded, with a
 * fallback result where they return one.
 */
#include "DataBufferWriteFunctions.h"

#include <memory>

#include "DataBufferStatus.h"
#include "InterfaceGuard.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"

namespace {

// The size every new stream is made with; the caller's hint has no effect.
constexpr int kSizeHint = 8100;

void dropDocInfo(_databufferwrite* h) {
  delete h->docInfo;
  h->docInfo = nullptr;
}

void release(_databufferwrite* h) {
  // The facts handle must go with the writer, or a reused handle would return the facts of the
  // stream before.
  dropDocInfo(h);
  delete h->object;
  h->object = nullptr;
}

// A new writer and the handle on its first reader; without `first` nobody reads it.
std::unique_ptr<_DataBufferWrite> makeWriter(_databufferread** first) {
  // The writer's constructor stores its first reader here; the unique_ptr below takes it over at
  // once, so each later exit deletes it unless it was handed out.
  _DataBufferRead* made = nullptr;
  auto writer = std::make_unique<_DataBufferWrite>(&made, kSizeHint);
  std::unique_ptr<_DataBufferRead> reader(made);
  if (first) {
    *first = new _databufferread{reader.get(), nullptr, nullptr};
    // Ownership passes only after the reader's handle was allocated. Without `first` this is
    // skipped and the reader is deleted on return.
    reader.release();
  }
  return writer;
}

}  // namespace

_databufferwrite* DataBufferWrite_Create(_miqexception* exc, _databufferread** first, int) {
  return guarded<_databufferwrite*>(exc, __func__, nullptr, [&] {
    // The handle is allocated before the writer because makeWriter publishes *first as its last
    // step that can fail. In the opposite order a failed allocation here would leave the caller a
    // reader handle on a stream without a writer.
    auto* h = new _databufferwrite{nullptr, nullptr, nullptr};
    try {
      h->object = makeWriter(first).release();
    } catch (...) {
      // No writer is attached yet, so deleting the bare handle is enough; the exception then goes
      // on to guarded.
      delete h;
      throw;
    }
    return h;
  });
}

void DataBufferWrite_Initialize(_miqexception* exc, _databufferwrite* h, _databufferread** first,
                                int) {
  guarded(exc, __func__, [&] {
    // The old writer goes before the new one is made, unlike in DataBufferRead_Initialize. If
    // making the new one fails, h is left with a null writer and must be initialised again before
    // use.
    release(h);
    h->object = makeWriter(first).release();
  });
}

void DataBufferWrite_UnInitialize(_miqexception* exc, _databufferwrite* h) {
  guarded(exc, __func__, [&] { release(h); });
}

void DataBufferWrite_Destroy(_miqexception* exc, _databufferwrite* h) {
  guarded(exc, __func__, [&] {
    release(h);
    delete h;
  });
}

_databufferwrite* DataBufferWrite_CreateInternal(_DataBufferWrite* writer) {
  return guarded<_databufferwrite*>(nullptr, __func__, nullptr, [&] {
    // The handle takes the pointer itself and will delete the writer, unless ClearReal comes
    // first.
    return new _databufferwrite{writer, nullptr, nullptr};
  });
}

_documentinfo* DataBufferWrite_docInfo(_miqexception* exc, _databufferwrite* h) {
  return guarded<_documentinfo*>(exc, __func__, nullptr, [&] {
    // Made once and then reused; the pointer ends with the writer that h holds now.
    if (!h->docInfo) h->docInfo = new _documentinfo{h->object->docInfo(), nullptr};
    return h->docInfo;
  });
}

int DataBufferWrite_write(_miqexception* exc, _databufferwrite* h, char* data, int len) {
  return guarded(exc, __func__, DataBufferStatus::OTHER,
                 [&] { return h->object->write(data, len); });
}

int DataBufferWrite_writeLine(_miqexception* exc, _databufferwrite* h, char* data, int len) {
  return guarded(exc, __func__, DataBufferStatus::OTHER,
                 [&] { return h->object->writeLine(data, len); });
}

void DataBufferWrite_writeRemaining(_miqexception* exc, _databufferwrite* h, _databufferread* r) {
  // Both handles must hold their objects. r keeps its reader, which its owner still has to
  // destroy.
  guarded(exc, __func__, [&] { h->object->writeRemaining(*r->object); });
}

void DataBufferWrite_allDataWritten(_miqexception* exc, _databufferwrite* h) {
  guarded(exc, __func__, [&] { h->object->allDataWritten(); });
}

void DataBufferWrite_setAbort(_miqexception* exc, _databufferwrite* h) {
  guarded(exc, __func__, [&] { h->object->setAbort(); });
}

int DataBufferWrite_isAbort(_miqexception* exc, _databufferwrite* h) {
  // A failure gives 0, the same as a stream that was not aborted.
  return guarded(exc, __func__, 0, [&] { return h->object->isAbort(); });
}

void DataBufferWrite_setTimeout(_miqexception* exc, _databufferwrite* h, int seconds) {
  guarded(exc, __func__, [&] { h->object->setTimeout(seconds); });
}

void DataBufferWrite_setByteLimit(_miqexception* exc, _databufferwrite* h, int bytes) {
  guarded(exc, __func__, [&] { h->object->setByteLimit(bytes); });
}

void DataBufferWrite_setMaxLeadLength(_miqexception* exc, _databufferwrite* h, int bytes) {
  guarded(exc, __func__, [&] { h->object->setMaxLeadLength(bytes); });
}

_DataBufferWrite* DataBufferWrite_UnWrap(_miqexception* exc, _databufferwrite* h) {
  clearStatus(exc);
  // Lends the writer; h remains its owner.
  return h->object;
}

// After this call Destroy frees the handle alone, so the writer lives on and its stream is not
// ended.
void DataBufferWrite_ClearReal(_miqexception* exc, _databufferwrite* h) {
  clearStatus(exc);
  dropDocInfo(h);
  h->object = nullptr;
}
