/*
 * Keeps an exception's text and hands out bounded copies of it; the derived classes differ only in
 * type.
 */
#include "UpqException.h"

#include <algorithm>
#include <cstring>

UpqException::UpqException(const char* message) : message_(message ? message : "") {}

UpqException::~UpqException() = default;

bool UpqException::GetErrorMessage(char* text, unsigned maxLength) const {
  if (!text || maxLength == 0) return false;
  // The size is at least 1 here, so the subtraction cannot wrap.
  size_t n = std::min<size_t>(message_.size(), maxLength - 1);
  std::memcpy(text, message_.data(), n);
  text[n] = '\0';
  return true;
}

UpqMemoryException::UpqMemoryException(const char* message) : UpqException(message) {}

UpqResourceException::UpqResourceException(const char* message) : UpqException(message) {}

UpqUserException::UpqUserException(const char* message) : UpqException(message) {}
