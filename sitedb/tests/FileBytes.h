// Whole files as bytes, and expected contents written field by field as literal bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace sitedb::test {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty result, the same as an empty file.
inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncates and rewrites the same file instead of replacing it, so descriptors already open on it
// see the new bytes.
inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Puts bytes given as hex text ("53 49 54 45 ...") at `offset`, growing `bytes` with zeros.
inline void putHex(Bytes& bytes, size_t offset, const std::string& hex) {
  std::istringstream in(hex);
  std::string pair;
  while (in >> pair) {
    // Grows by one byte at a time as needed. Pairs must be separated by blanks: "AACC" would be
    // read as one number and cut to CC.
    if (bytes.size() <= offset) bytes.resize(offset + 1);
    bytes[offset++] = static_cast<uint8_t>(std::strtoul(pair.c_str(), nullptr, 16));
  }
}

// Lowest byte first: 00 7E 00 00 gives 32256. The caller must make sure that four bytes exist at
// the offset.
inline uint32_t getLe32(const Bytes& bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

inline void putLe32(Bytes& bytes, size_t offset, uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes the characters alone, with no terminating zero or length.
inline void putText(Bytes& bytes, size_t offset, const std::string& text) {
  if (bytes.size() < offset + text.size()) bytes.resize(offset + text.size());
  for (char c : text) bytes[offset++] = static_cast<uint8_t>(c);
}

// Overwrites bytes of a file in place.
inline void patchFile(const std::string& path, size_t offset, const std::string& hex) {
  // Bytes outside the patch keep their values; a patch past the end lengthens the file.
  Bytes bytes = readFile(path);
  putHex(bytes, offset, hex);
  writeFile(path, bytes);
}

}  // namespace sitedb::test
