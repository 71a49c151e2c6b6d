/*
 * Turns a printer record into a fixed block of bytes and back, the fields being told apart by
 * position alone. Encoding appends the settings block and then the three names; decoding cuts the
 * same sizes in the same order, so a change to either must be made on both sides. The file
 * functions wrap these two: reading hands the decoder at most kPrinterFileSize bytes, and writing
 * gives the encoded bytes to the atomic writer.
 */
#include "PrinterFile.h"

#include <cstring>
#include <fstream>

#include "AtomicFile.h"
#include "Utf8Prefix.h"

namespace jv {
namespace {

// The four sizes must add up to kPrinterFileSize (156 + 9 + 32 + 32 = 229), since the decoder
// checks just that total before it cuts out the fields.
constexpr size_t kSettingsSize = 156;
constexpr size_t kDriverSize = 9;
constexpr size_t kDeviceSize = 32;
constexpr size_t kPortSize = 32;
constexpr char kMarker[4] = {'J', 'V', 'P', 'S'};
constexpr int32_t kVersion = 1;

// A name cut to fit its field with its NUL, at a UTF-8 character boundary, NUL-padded.
void putName(std::string& out, std::string_view name, size_t field) {
  const size_t length = Utf8Prefix(name, field - 1);
  out.append(name.substr(0, length));
  out.append(field - length, '\0');
}

std::string getName(std::string_view field) {
  return std::string(field.substr(0, std::min(field.find('\0'), field.size())));
}

void putInt(std::string& out, int32_t value) {
  const uint32_t bits = uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(char((bits >> shift) & 0xFF));
}

int32_t getInt(std::string_view bytes, size_t offset) {
  uint32_t bits = 0;
  // Without the uint8_t cast a byte above 0x7F could sign-extend over the higher ones. The bytes
  // 2C 01 00 00 give 300.
  for (int i = 3; i >= 0; --i) bits = bits << 8 | uint8_t(bytes[offset + size_t(i)]);
  return int32_t(bits);
}

}  // namespace

std::string EncodePrinterFile(const PrinterFileRecord& record) {
  std::string out;
  if (record.settings) {
    const PrinterSettings& s = *record.settings;
    out.append(kMarker, sizeof kMarker);
    for (int32_t value :
         {kVersion, s.pageSize, s.orientation, s.copies, s.colorMode, s.duplex, s.resolution}) {
      putInt(out, value);
    }
  }
  // Without settings this makes 156 zeros, which fail the marker test on decoding and so read as
  // no settings.
  out.resize(kSettingsSize, '\0');
  putName(out, record.driver, kDriverSize);
  putName(out, record.device, kDeviceSize);
  putName(out, record.port, kPortSize);
  return out;
}

std::optional<PrinterFileRecord> DecodePrinterFile(std::string_view bytes) {
  if (bytes.size() < kPrinterFileSize) return std::nullopt;
  PrinterFileRecord record;
  if (std::memcmp(bytes.data(), kMarker, sizeof kMarker) == 0 && getInt(bytes, 4) == kVersion) {
    record.settings = PrinterSettings{getInt(bytes, 8),  getInt(bytes, 12), getInt(bytes, 16),
                                      getInt(bytes, 20), getInt(bytes, 24), getInt(bytes, 28)};
  }
  size_t offset = kSettingsSize;
  record.driver = getName(bytes.substr(offset, kDriverSize));
  offset += kDriverSize;
  record.device = getName(bytes.substr(offset, kDeviceSize));
  offset += kDeviceSize;
  record.port = getName(bytes.substr(offset, kPortSize));
  return record;
}

std::optional<PrinterFileRecord> ReadPrinterFileRecord(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(kPrinterFileSize, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  // A short file keeps only the bytes it had, so the decoder refuses it.
  bytes.resize(size_t(in.gcount()));
  return DecodePrinterFile(bytes);
}

bool WritePrinterFileRecord(const std::filesystem::path& file, const PrinterFileRecord& record) {
  return WriteFileAtomically(file, EncodePrinterFile(record));
}

}  // namespace jv
