// The adults' address history: the last five addresses typed in the address box, newest
// first, kept in history.dat of the install folder.
//
// history.dat is a 32-bit little-endian count followed by that many texts in the class
// library's archived form (CArchive). A file is not trusted: the count and every length are
// bounded by the bytes left, and reading stops at the first entry that does not fit, keeping
// those before it, or after five entries. A file that does not read whole is kept aside as
// history.dat.bad before the next write replaces it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace jv {

class AddressHistory {
 public:
  static constexpr size_t kSize = 5;

  // The entries of `bytes`, and whether they read whole.
  struct Parsed {
    std::vector<std::string> entries;
    bool whole = true;
  };
  static Parsed Parse(std::string_view bytes);
  static std::string Bytes(const std::vector<std::string>& entries);

  // <install path>/history.dat.
  static std::filesystem::path DefaultFile();

  // Reads `file`; a missing or broken file gives what reads of it, without message.
  explicit AddressHistory(std::filesystem::path file);

  const std::vector<std::string>& Entries() const { return entries_; }
  // A typed address that was loaded: it moves (or enters) at the top, the oldest beyond five
  // drops, and the file is written anew. A failed write is not reported.
  void Add(std::string address);

 private:
  std::filesystem::path file_;
  std::vector<std::string> entries_;
  bool broken_ = false;  // the file did not read whole and is still where it was
};

}  // namespace jv
