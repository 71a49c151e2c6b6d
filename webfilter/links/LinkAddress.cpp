/*
 * References are decoded first, so that a tab or backslash written as a reference is treated like
 * a literal one.
 */
#include "LinkAddress.h"

#include "CharacterReferences.h"

namespace {

bool IsControlOrBlank(char c) {
  // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as blanks.
  return static_cast<unsigned char>(c) <= 0x20;
}

}  // namespace

std::string LinkAddress(std::string_view value) {
  std::string address;
  for (char c : DecodeCharacterReferences(value)) {
    if (c == '\t' || c == '\n' || c == '\r') continue;
    address += c == '\\' ? '/' : c;
  }
  size_t first = 0;
  while (first < address.size() && IsControlOrBlank(address[first])) ++first;
  size_t last = address.size();
  while (last > first && IsControlOrBlank(address[last - 1])) --last;
  return address.substr(first, last - first);
}
