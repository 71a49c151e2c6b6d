// The framework's own failures of the run-time layer: memory exhausted, a system resource that
// failed and misuse by the caller. They share one base that reports its text like any
// class-library exception, so a thread's last-resort report can print them alike.
#pragma once

#include <string>

#include "UpqExport.h"

class UPQ_EXPORT UpqException {
 public:
  explicit UpqException(const char* message);
  virtual ~UpqException();

  // Copies the message, cut to maxLength - 1 bytes and terminated; false when there is no room.
  virtual bool GetErrorMessage(char* text, unsigned maxLength) const;

 private:
  std::string message_;
};

class UPQ_EXPORT UpqMemoryException : public UpqException {
 public:
  explicit UpqMemoryException(const char* message = "Memory exhausted.");
};

class UPQ_EXPORT UpqResourceException : public UpqException {
 public:
  explicit UpqResourceException(const char* message = "A system resource failed.");
};

class UPQ_EXPORT UpqUserException : public UpqException {
 public:
  explicit UpqUserException(const char* message = "Operation not allowed.");
};
