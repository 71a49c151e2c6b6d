// OutputBufDataBuffer: the HTML filter's output into a writer of the proxy's data buffers,
// gathered in blocks.
#pragma once

#include <functional>
#include <memory>

#include "OutputBuf.h"

class _DataBufferWrite;

class OutputBufDataBuffer : public OutputBuf {
 public:
  explicit OutputBufDataBuffer(int blockSize);
  // Flushes when still open.
  ~OutputBufDataBuffer() override;
  OutputBufDataBuffer(const OutputBufDataBuffer&) = delete;
  OutputBufDataBuffer& operator=(const OutputBufDataBuffer&) = delete;

  // Writes to `writer` from now on.
  void attach(_DataBufferWrite& writer);
  // Store the bytes; a full block goes to the writer.
  void putString(std::string_view text) override;
  void putChar(char c) override;
  // Writes the partial block and closes the output.
  void flush() override;
  // Called before every block goes to the writer, which may wait for the browser.
  void setBeforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }

 private:
  void writeBlock();

  bool open_ = false;
  int blockSize_;
  int filled_ = 0;
  std::unique_ptr<char[]> block_;
  _DataBufferWrite* writer_ = nullptr;
  std::function<void()> beforeWrite_;
};
