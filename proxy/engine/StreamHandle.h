// StreamHandle: a handle of the plain function interface that the engine makes around one of
// its readers or writers for a MEG call. It frees the facts handle that a MEG may have asked
// for and, when it owns the stream object, the object too.
#pragma once

#include "MIQHandles.h"

template <typename Handle, typename Object>
class StreamHandle {
 public:
  StreamHandle(Object* object, bool owned) : handle_{object, nullptr, &status_}, owned_(owned) {}
  ~StreamHandle() {
    delete handle_.docInfo;
    if (owned_) delete handle_.object;
  }
  StreamHandle(const StreamHandle&) = delete;
  StreamHandle& operator=(const StreamHandle&) = delete;

  Handle* get() { return &handle_; }
  Object* object() const { return handle_.object; }

 private:
  _miqexception status_{};
  Handle handle_;
  bool owned_;
};

class _DataBufferRead;
class _DataBufferWrite;
using ReaderHandle = StreamHandle<_databufferread, _DataBufferRead>;
using WriterHandle = StreamHandle<_databufferwrite, _DataBufferWrite>;
