/*
 * Keeps the folder of the databases as one text value in the data root's registry. Writing accepts
 * only a plain absolute path that is the data root or lies below it. Reading applies the same
 * length limit and can add the closing slash that callers need before appending a file name.
 */
#include "DatabaseFolder.h"

#include <filesystem>

#include "DataRoot.h"
#include "RegistryStore.h"

namespace sitedb {
namespace {

constexpr const char* kKeyPath = "SOFTWARE\\Quorly\\Joyvale Surfkeep";
constexpr const char* kValueName = "Proxy Database Path";
// The stored text and its terminating zero must fit 260 bytes.
constexpr size_t kMaxStored = kFolderBufferSize - 1;

bool isPlainAbsolutePath(std::string_view path) {
  if (path.size() < 2 || path.front() != '/' || path.back() == '/') return false;
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    // An empty part comes from a doubled slash: "/a//b" splits into "a", "" and is refused there.
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

bool isAcceptableFolder(std::string_view folder) {
  if (folder.size() + 1 > kMaxStored || !isPlainAbsolutePath(folder)) return false;
  // The normalised root may keep a closing slash, which an accepted folder never has, so it is
  // stripped before comparing.
  std::string root = jv::dataRoot().lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // The character after the root must be a slash: under the root "/data", "/data/db" passes but
  // "/data2" does not.
  return folder == root || (folder.size() > root.size() && folder.substr(0, root.size()) == root &&
                            folder[root.size()] == '/');
}

int writeDatabaseFolder(std::string_view folder) {
  if (!isAcceptableFolder(folder)) return 3;
  long rc = jv::RegistryStore::forDataRoot().setString(jv::Hive::LocalMachine, kKeyPath, kValueName,
                                                       std::string(folder));
  return rc == jv::REG_OK ? 0 : 4;
}

std::optional<std::string> readDatabaseFolder(bool withSeparator) {
  std::string folder;
  if (jv::RegistryStore::forDataRoot().queryString(jv::Hive::LocalMachine, kKeyPath, kValueName,
                                                   folder) != jv::REG_OK ||
      folder.size() + 1 > kMaxStored) {
    return std::nullopt;
  }
  if (withSeparator && (folder.empty() || folder.back() != '/')) folder += '/';
  return folder;
}

}  // namespace sitedb
