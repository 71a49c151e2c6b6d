// A named block of memory shared by the processes of one data root: the file
// <run>/<name>.block (a named object file) mapped by every handle.
//
// Its creator holds an flock on <run>/<name>.alive for as long as its handle lives, so the
// other handles can tell whether the creator still runs (a dead process lets go of it).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "NamedObjectFile.h"
#include "ScopedFd.h"

namespace jv {

class SharedBlock {
 public:
  // A new block of `size` zero bytes; null when a live process has a block of that name.
  // Throws std::system_error when the files cannot be used, std::invalid_argument for a bad
  // name or a size of 0.
  static std::unique_ptr<SharedBlock> create(const std::string& name, size_t size);
  // The block a live process has; null when there is none.
  static std::unique_ptr<SharedBlock> open(const std::string& name);
  ~SharedBlock();
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

  void* data() const { return data_; }
  size_t size() const { return size_; }
  // Whether the process that created the block still holds it.
  bool creatorAlive() const;

 private:
  SharedBlock() = default;
  void map();

  std::unique_ptr<NamedObjectFile> file_;
  ScopedFd creatorLock_;  // the creator's only
  std::filesystem::path alivePath_;
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace jv
