// Printer.inf: the printer the adults chose, which the desk, the e-mail and the calendar
// accessories print on. 229 bytes, no header:
//
//   offset  size  content
//        0   156  the printer's settings (below)
//      156     9  driver name, NUL-terminated and NUL-padded: "CUPS" or "PDF"
//      165    32  device name (the printer's name), NUL-terminated and NUL-padded
//      197    32  port name, likewise (empty here)
//
// The settings block is ours: the marker "JVPS", a version (1), then six little-endian 32-bit
// numbers: page size (QPageSize::PageSizeId), orientation (QPageLayout), copies, colour mode,
// duplex mode (QPrinter) and resolution in dots per inch; zeros after. A block without the
// marker (the earlier edition's device settings) reads as no settings.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "JvwsSharedExport.h"

namespace jv {

struct PrinterSettings {
  int32_t pageSize = 0;
  int32_t orientation = 0;
  int32_t copies = 1;
  int32_t colorMode = 1;
  int32_t duplex = 0;
  int32_t resolution = 0;
};

struct PrinterFileRecord {
  std::optional<PrinterSettings> settings;  // none: the printer's defaults
  std::string driver;
  std::string device;
  std::string port;
};

constexpr size_t kPrinterFileSize = 229;

// The file's bytes; names are cut to 8, 31 and 31 bytes at a UTF-8 character boundary.
JVWSSHARED_EXPORT std::string EncodePrinterFile(const PrinterFileRecord& record);
// The record of a file; none for one shorter than 229 bytes (refused whole).
JVWSSHARED_EXPORT std::optional<PrinterFileRecord> DecodePrinterFile(std::string_view bytes);

// Reads and writes the file; writing replaces it atomically (the old file stays whole when
// the write fails; false with errno set).
JVWSSHARED_EXPORT std::optional<PrinterFileRecord> ReadPrinterFileRecord(
    const std::filesystem::path& file);
JVWSSHARED_EXPORT bool WritePrinterFileRecord(const std::filesystem::path& file,
                                              const PrinterFileRecord& record);

}  // namespace jv
