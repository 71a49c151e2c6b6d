/*
 * Builds a fixed-size record in memory, with the folders, the child's names and the scanning
 * settings at set offsets, and writes it to the data root in one call. The record starts zeroed,
 * and the field writers rely on that for text terminators and for the gaps between fields.
 */
#include "ChildSwapFile.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "DataRoot.h"
#include "FileNames.h"
#include "FileOperations.h"
#include "SettingsFolders.h"

namespace jv {
namespace {

// The last field ends at 4388; the two bytes after it stay zero but belong to the record.
constexpr size_t kRecordSize = 4390;
using Record = std::array<char, kRecordSize>;

struct Field {
  size_t offset;
  size_t size;
};
constexpr Field kInstallPath{0, 67};
constexpr Field kCurrentFolder{67, 2180};
constexpr Field kFirstName{2247, 16};
constexpr Field kLastName{2263, 16};
constexpr size_t kAlwaysOne = 2279;
constexpr size_t kScanning = 4383;
constexpr size_t kAutoScan = 4385;
constexpr size_t kScanSpeed = 4386;

// Writes the low byte first whatever the machine's byte order.
void PutU16(Record& record, size_t offset, uint16_t value) {
  record[offset] = static_cast<char>(value & 0xFF);
  record[offset + 1] = static_cast<char>(value >> 8);
}

// Text that fits the field with its NUL; `whole` leaves a text that does not fit empty.
void PutText(Record& record, Field field, std::string text, bool whole) {
  if (text.size() >= field.size) {
    if (whole) return;
    // Keeps one byte for the NUL, then steps back while the first dropped byte is a UTF-8
    // continuation byte. In a 16-byte field, a two-byte character at bytes 14 and 15 moves the cut
    // from 15 to 14, dropping it whole.
    size_t cut = field.size - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
  }
  // The NUL is not copied; the zeroed record already holds it.
  std::memcpy(record.data() + field.offset, text.data(), text.size());
}

// The length check keeps the root folder "/" from becoming empty.
std::string ShortFolder(std::string path) {
  GetShortPath(path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string GetChildSwapFilePath() {
  return (dataRoot() / "joyvale.swp").string();
}

int WriteChildSwapFile(const ChildSwapInfo* child) {
  if (child == nullptr) return 0;
  Record record{};
  std::error_code ec;
  PutText(record, kInstallPath, ShortFolder(GetInstallPath()), true);
  // If the current folder cannot be found, the path is empty and so is the field.
  PutText(record, kCurrentFolder, ShortFolder(std::filesystem::current_path(ec).string()), true);
  PutText(record, kFirstName, child->firstName, false);
  PutText(record, kLastName, child->lastName, false);
  PutU16(record, kAlwaysOne, 1);
  PutU16(record, kScanning, child->scanningEnabled ? 2 : 1);
  record[kAutoScan] = static_cast<char>(child->autoScan & 0xFF);
  PutU16(record, kScanSpeed, static_cast<uint16_t>(child->scanSpeed & 0xFFFF));

  ScopedFd file = OpenFileForWrite(GetChildSwapFilePath());
  if (file) {
    // A failed write is skipped as silently as a file that cannot be opened.
    [[maybe_unused]] const ssize_t written = ::write(file.get(), record.data(), record.size());
  }
  return 0;
}

}  // namespace jv
