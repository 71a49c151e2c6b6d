/*
 * The destructor and close() both go through release(), so a second close finds -1 and does
 * nothing.
 */
#include "Filedescr.h"

#include <unistd.h>

Filedescr::Filedescr() : fd_(-1) {}

Filedescr::Filedescr(int fd) : fd_(fd) {}

Filedescr::~Filedescr() {
  Filedescr::close();
}

void Filedescr::close() {
  int fd = release();
  if (fd >= 0) ::close(fd);
}
