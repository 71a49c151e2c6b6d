// AException: the portability layer's base exception. A derived class that must be caught under
// its own type overrides name() and throwIt().
#pragma once

#include "AExceptionLocation.h"
#include "AString.h"
#include "UpqExport.h"

class UPQ_EXPORT AException {
 public:
  enum Severity { unrecoverable, recoverable, information };

  AException(const char* errorText, unsigned long errorId, Severity severity);
  AException(const AException& other) = default;
  virtual ~AException();

  virtual const char* name() const;
  // Lets a derived class record extra data before it is thrown; this one does nothing.
  virtual AException& logExceptionData();

  AException& setErrorText(const char* errorText);
  AException& setErrorId(unsigned long errorId);
  AException& setSeverity(Severity severity);
  AException& addLocation(const AExceptionLocation& location);

  const AString& getErrorText() const { return errorText_; }
  unsigned long getErrorId() const { return errorId_; }
  Severity getSeverity() const { return severity_; }
  AExceptionLocation getLocation() const { return location_; }

  // Records the location, lets the exception log itself and throws a copy of it.
  void aThrow(const AExceptionLocation& location);
  // The same for the exception being handled, which is rethrown as it is.
  [[noreturn]] void aReThrow(const AExceptionLocation& location);

 private:
  virtual void throwIt() const;

  AString errorText_;
  unsigned long errorId_;
  Severity severity_;
  AExceptionLocation location_;
};
