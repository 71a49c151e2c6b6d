/*
 * Carries an error text in heap copies that the exception owns, so a caller may build the message
 * in a temporary string and throw.
 */
#include "FileExtException.h"

#include <cstring>

namespace {

// A heap copy of the text; null for null or empty text.
char* copyOf(const char* text) {
  if (!text || !*text) return nullptr;
  // One more byte for the NUL: "abc" takes 4.
  char* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  return copy;
}

}  // namespace

FileExtException::FileExtException(const char* message, errorType type)
    : message_(copyOf(message)), type_(type) {}

FileExtException::FileExtException(errorType type, const char* message)
    : FileExtException(message, type) {}

// Copies deeply, because each object's destructor frees its own texts; shared pointers would be
// freed twice.
FileExtException::FileExtException(const FileExtException& other)
    : message_(copyOf(other.message_)), detail_(copyOf(other.detail_)), type_(other.type_) {}

FileExtException::~FileExtException() {
  delete[] message_;
  delete[] detail_;
}
