/*
 * Buffers a socket's input and output for an iostream. Reads refill the get area with one receive
 * once it is used up; writes gather in the put area until overflow() finds it full or sync()
 * flushes it. Bytes a partial send leaves over move to the front of the put area, so their order
 * is kept.
 */
#include "Sockbuf.h"

#include <cstring>
#include <new>

#include "Socket.h"
#include "UpqException.h"

Sockbuf::Sockbuf(Socket& socket) : socket_(socket) {}

Sockbuf::~Sockbuf() = default;

std::unique_ptr<char[]> Sockbuf::newArea() {
  std::unique_ptr<char[]> area(new (std::nothrow) char[kAreaSize]);
  if (!area) throw UpqMemoryException();
  return area;
}

Sockbuf::int_type Sockbuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!getArea_) getArea_ = newArea();
  int received = socket_.read(getArea_.get(), kAreaSize);
  if (received <= 0) return traits_type::eof();
  setg(getArea_.get(), getArea_.get(), getArea_.get() + received);
  return traits_type::to_int_type(*gptr());
}

Sockbuf::int_type Sockbuf::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    // An end-of-file argument carries no character, so it only flushes.
    return sync() == 0 ? traits_type::not_eof(ch) : traits_type::eof();
  }
  if (!putArea_) {
    putArea_ = newArea();
    setp(putArea_.get(), putArea_.get() + kAreaSize);
  }
  if (pptr() == epptr()) {
    int sent = socket_.write(pbase(), static_cast<unsigned>(pptr() - pbase()));
    if (sent <= 0) return traits_type::eof();
    int unsent = static_cast<int>(pptr() - pbase()) - sent;
    // With 1024 bytes pending and 1000 sent, the last 24 move to the front; the ranges can
    // overlap, hence memmove().
    std::memmove(putArea_.get(), putArea_.get() + sent, unsent);
    setp(putArea_.get(), putArea_.get() + kAreaSize);
    // setp() puts the write position back at the start; without this step the unsent bytes would
    // be overwritten.
    pbump(unsent);
  }
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

int Sockbuf::sync() {
  if (!putArea_) return 0;
  size_t pending = static_cast<size_t>(pptr() - pbase());
  size_t sent = socket_.writeAll(pbase(), pending);
  std::memmove(putArea_.get(), putArea_.get() + sent, pending - sent);
  setp(putArea_.get(), putArea_.get() + kAreaSize);
  pbump(static_cast<int>(pending - sent));
  return sent == pending ? 0 : -1;
}
