/*
 * Copies the text with its terminating NUL into an array that the object owns and deletes.
 */
#include "String.h"

#include <cstring>

String::String(const char* text) {
  const char* source = text ? text : "";
  size_t size = std::strlen(source) + 1;
  text_ = new char[size];
  std::memcpy(text_, source, size);
}

String::~String() {
  delete[] text_;
}
