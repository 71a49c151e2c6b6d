// The folder of the database files, kept in the settings store as "Proxy Database Path"
// under HKEY_LOCAL_MACHINE\SOFTWARE\Quorly\Joyvale Surfkeep, so the desk and the proxy host
// find the same database.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sitedb {

// Callers' buffers for the folder hold 261 bytes: the folder, a '/' and the terminating zero.
constexpr size_t kFolderBufferSize = 261;

// An absolute path inside the data root (or the data root itself) made of plain names:
// no empty, "." or ".." part, no '/' at the end, and short enough for the callers' buffers
// once a '/' is added.
bool isAcceptableFolder(std::string_view folder);

// 0 stored; 3 the folder is not acceptable; 4 the settings store refused it.
int writeDatabaseFolder(std::string_view folder);

// The stored folder, with a '/' added at its end when `withSeparator` is set and it has
// none; empty when it cannot be read or does not fit the callers' buffers.
std::optional<std::string> readDatabaseFolder(bool withSeparator);

}  // namespace sitedb
