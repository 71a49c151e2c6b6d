// Results of the data-buffer operations, as plug-ins also see them.
#pragma once

namespace DataBufferStatus {
inline constexpr int OK = 0;
inline constexpr int EOD = 1;
// Only inside a read: a read whose wait times out returns OK with no bytes.
inline constexpr int TIMEOUT = 2;
inline constexpr int MEMORY = 3;
inline constexpr int WRITE_IN_PROGRESS = 4;
inline constexpr int ABORT = 5;
inline constexpr int NO_BUFFER = 6;
inline constexpr int INVALID_READ = 7;
inline constexpr int MAX_BUFFER_SIZE = 8;
inline constexpr int OTHER = 9;
}  // namespace DataBufferStatus
