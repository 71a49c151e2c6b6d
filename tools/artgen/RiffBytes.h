// Bytes of a RIFF file (AVI clips, WAVE sounds): little-endian numbers, four-character codes
// and chunks, each chunk's body padded to an even length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

class RiffBytes {
 public:
  void fourcc(const char* code) { out_.insert(out_.end(), code, code + 4); }
  void dword(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(uint8_t(value >> shift));
  }
  void word(uint16_t value) {
    out_.push_back(uint8_t(value));
    out_.push_back(uint8_t(value >> 8));
  }
  void append(const std::vector<uint8_t>& bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  // A chunk: its code, its size, its body padded to an even length.
  void chunk(const char* code, const std::vector<uint8_t>& body) {
    fourcc(code);
    dword(uint32_t(body.size()));
    append(body);
    if (body.size() & 1) out_.push_back(0);
  }
  void list(const char* type, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> withType(type, type + 4);
    withType.insert(withType.end(), body.begin(), body.end());
    chunk("LIST", withType);
  }
  size_t size() const { return out_.size(); }
  const std::vector<uint8_t>& bytes() const { return out_; }

 private:
  std::vector<uint8_t> out_;
};

}  // namespace artgen
