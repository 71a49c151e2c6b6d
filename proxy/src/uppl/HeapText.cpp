/*
 * Duplicates a string's bytes with their terminator on the heap; both copies report exhausted
 * memory as std::bad_alloc, so a returned pointer is never null.
 */
#include "HeapText.h"

#include <cstdlib>
#include <cstring>
#include <new>

char* mallocText(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

char* newText(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}
