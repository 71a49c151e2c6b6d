// InputBufDataBuffer: the HTML filter's input from a reader of one of the proxy's data buffers.
#pragma once

#include "InputBuf.h"

class _DataBufferRead;

class InputBufDataBuffer : public InputBuf {
 public:
  static constexpr int kSize = 16 * 1024;

  InputBufDataBuffer();
  ~InputBufDataBuffer() override;

  // A data buffer is not opened by name: false.
  bool open(const char* name) override;
  void close() override;
  // Reads from `reader` from now on; true.
  bool attach(_DataBufferRead& reader);

 protected:
  // A read that timed out delivers no byte but leaves the reader open: it is read again. The
  // end of the data and an abort end the input.
  int fill(char* buffer) override;

 private:
  _DataBufferRead* reader_ = nullptr;
  bool open_ = false;
};
