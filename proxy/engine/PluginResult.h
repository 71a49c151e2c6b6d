// Results of the plug-in registry (0 is success). Results of a plug-in's own initialisation
// entry are passed on unchanged.
#pragma once

namespace PluginResult {
inline constexpr unsigned long OK = 0;
// The record exists and overwriting was not asked.
inline constexpr unsigned long EXISTS = 1;
inline constexpr unsigned long NO_NAME = 2;
inline constexpr unsigned long NO_DESCRIPTIVE_NAME = 3;
// A type other than 1 or 2, or none.
inline constexpr unsigned long BAD_TYPE = 4;
inline constexpr unsigned long NOT_LOADED = 5;
inline constexpr unsigned long RECORD_TOO_SMALL = 6;
inline constexpr unsigned long NO_RECORD = 7;
// A Java plug-in while none may be loaded, or with no host to make its interface.
inline constexpr unsigned long NO_JAVA = 8;
inline constexpr unsigned long NO_ID = 27;
// The entry is missing or raised an exception.
inline constexpr unsigned long INITIALIZE_FAILED = 40;
inline constexpr unsigned long TERMINATE_FAILED = 41;
inline constexpr unsigned long ENABLE_FAILED = 42;
}  // namespace PluginResult

// The record sizes and types.
namespace PluginRecord {
inline constexpr unsigned long MIN_SIZE = 44;
inline constexpr unsigned long LIBRARY = 1;
inline constexpr unsigned long JAVA = 2;
}  // namespace PluginRecord
