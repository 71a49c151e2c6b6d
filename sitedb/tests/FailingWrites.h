// Makes every write through this process's descriptors of one file fail while it lives: each
// descriptor is replaced, under the same number, by a read-only one of the same file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sitedb::test {

class FailingWrites {
 public:
  explicit FailingWrites(const std::string& path) : path_(std::filesystem::canonical(path)) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      if (std::filesystem::read_symlink(entry.path(), ec) == path_) {
        fds_.push_back(std::stoi(entry.path().filename().string()));
      }
    }
    swap(O_RDONLY);
  }
  ~FailingWrites() { swap(O_RDWR); }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

  size_t descriptors() const { return fds_.size(); }

 private:
  void swap(int mode) {
    for (int fd : fds_) {
      int replacement = ::open(path_.c_str(), mode | O_CLOEXEC);
      ::dup3(replacement, fd, O_CLOEXEC);
      ::close(replacement);
    }
  }

  std::filesystem::path path_;
  std::vector<int> fds_;
};

}  // namespace sitedb::test
