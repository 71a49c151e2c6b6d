/*
 * Copies the reason, causes and lead into the exception's own strings, so none of the pointers may
 * be null.
 */
#include "ProtocolException.h"

ProtocolException::ProtocolException(errorType type, const char* text) : text_(text), type_(type) {}

ProtocolException::ProtocolException(const char* text, errorType type)
    : ProtocolException(type, text) {}

void ProtocolException::setCauses(const char* causes) {
  causes_ = causes;
}

void ProtocolException::setLead(const char* lead) {
  lead_ = lead;
}
