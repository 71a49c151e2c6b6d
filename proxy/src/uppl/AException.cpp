/*
 * Carries an error text, id, severity and one location, and throws copies of itself. aThrow()
 * stores the location, lets the virtual logExceptionData() run, then leaves the throw to the
 * virtual throwIt(), so an override decides the type that is thrown.
 */
#include "AException.h"

AException::AException(const char* errorText, unsigned long errorId, Severity severity)
    : errorText_(errorText), errorId_(errorId), severity_(severity) {}

AException::~AException() = default;

const char* AException::name() const {
  return "AException";
}

AException& AException::logExceptionData() {
  return *this;
}

AException& AException::setErrorText(const char* errorText) {
  errorText_ = errorText;
  return *this;
}

AException& AException::setErrorId(unsigned long errorId) {
  errorId_ = errorId;
  return *this;
}

AException& AException::setSeverity(Severity severity) {
  severity_ = severity;
  return *this;
}

AException& AException::addLocation(const AExceptionLocation& location) {
  // Replaces any earlier location; only the latest is kept.
  location_ = location;
  return *this;
}

void AException::aThrow(const AExceptionLocation& location) {
  addLocation(location);
  logExceptionData();
  throwIt();
}

void AException::aReThrow(const AExceptionLocation& location) {
  addLocation(location);
  logExceptionData();
  // Keeps the handled object's own type, and ends the process when no exception is being handled.
  throw;
}

void AException::throwIt() const {
  throw AException(*this);
}
