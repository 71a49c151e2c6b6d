// InputBuf: the buffered character source of the HTML filter. A concrete source supplies
// open, close and fill; getChar hands out the bytes and asks for more when the buffer is used
// up. Every byte value is data: the end of the input is a value of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

class InputBuf {
 public:
  static constexpr int kEndOfInput = -1;

  // `size`: bytes asked from each fill.
  explicit InputBuf(int size);
  virtual ~InputBuf();
  InputBuf(const InputBuf&) = delete;
  InputBuf& operator=(const InputBuf&) = delete;

  // The next byte (0 to 255), or kEndOfInput once a fill delivered nothing.
  int getChar() { return next_ < end_ ? static_cast<unsigned char>(*next_++) : refill(); }
  // The bytes loaded and not read yet (none when a fill is due), for readers that take runs
  // of text at once; skip(n) reads n of them.
  std::string_view buffered() const { return {next_, static_cast<size_t>(end_ - next_)}; }
  void skip(size_t n) { next_ += n; }

  virtual bool open(const char* name) = 0;
  virtual void close() = 0;
  // Forgets what was loaded and any end of input: the next getChar fills afresh.
  void reset();
  // Called before every fill, which may wait for the source: a reader ends there what it may
  // not hold across a wait.
  void setBeforeFill(std::function<void()> hook) { beforeFill_ = std::move(hook); }

 protected:
  int fillLength() const { return size_; }
  // Reads up to fillLength() bytes into `buffer`; returns how many. 0 means the end of the
  // input: a source whose read only timed out reads again instead.
  virtual int fill(char* buffer) = 0;

 private:
  int refill();

  int size_;
  std::unique_ptr<char[]> buffer_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  bool ended_ = false;
  std::function<void()> beforeFill_;
};
