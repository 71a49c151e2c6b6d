// Reading a file whole when it is outside input (a store, a picture, a file of an older
// edition): only a regular file is read, and only up to a size its reader gives, so that a
// name pointing at a device, a FIFO or a huge file neither hangs the program nor fills its
// memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace jv {

enum class WholeFile {
  kRead,     // the bytes are in
  kMissing,  // no such file
  kFailed,   // it exists but is no regular file, holds more than the limit, or did not read
};

// Reads `file` into `bytes` (emptied first) when it is a regular file of at most `maxBytes`.
// A FIFO or device is never waited on nor read from.
WholeFile ReadWholeFile(const std::filesystem::path& file, size_t maxBytes, std::string* bytes);

}  // namespace jv
