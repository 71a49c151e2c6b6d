// The file behind one named cross-process object (semaphore, event, shared block), in the
// run folder.
//
// Every open handle holds a shared flock on the file, so the object exists exactly while some
// live process has it open: a process that dies lets go with its descriptors. Handles are
// opened and closed under one exclusive lock of the data root (<run>/names.lock); an opener
// that finds no other holder creates the object afresh, whatever an earlier generation left in
// the file, and the last one to close may clean up after it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ScopedFd.h"

namespace jv {

enum class NamedObjectMode { CreateOrOpen, CreateOnly, OpenOnly };

class NamedObjectFile {
 public:
  using Hook = std::function<void(int fd)>;

  // Opens <run>/<name><suffix>. When no live handle holds the object, `create` lays it out
  // (this handle created it); with OpenOnly that is a miss and the result is null (`create`
  // may then be empty). With
  // CreateOnly an object that exists gives null. `lastClose` runs when the last handle
  // closes. Throws std::system_error when the file cannot be used and std::invalid_argument
  // for a bad name; what the hooks throw passes through.
  static std::unique_ptr<NamedObjectFile> open(std::string_view name, std::string_view suffix,
                                               NamedObjectMode mode, const Hook& create,
                                               Hook lastClose = {});
  ~NamedObjectFile();
  NamedObjectFile(const NamedObjectFile&) = delete;
  NamedObjectFile& operator=(const NamedObjectFile&) = delete;

  int fd() const { return fd_.get(); }
  bool created() const { return created_; }
  const std::filesystem::path& path() const { return path_; }

  // Maps the first `size` bytes for reading and writing, shared between processes. The
  // mapping goes through an open file of its own: a mapping keeps its file open, and a
  // process killed while several threads run drops its mappings only after it has been
  // reaped, which would keep this handle's lock past the holder's death. Throws
  // std::system_error.
  void* mapShared(size_t size) const;

 private:
  NamedObjectFile(ScopedFd fd, std::filesystem::path path, bool created, Hook lastClose);

  ScopedFd fd_;
  std::filesystem::path path_;
  bool created_;
  Hook lastClose_;
};

}  // namespace jv
