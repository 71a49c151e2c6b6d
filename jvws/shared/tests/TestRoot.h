// A fresh data root and home for one test: JOYVALE_ROOT and the XDG folders point into a
// temporary folder while the object lives, and everything in it goes with it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ScratchDir.h"

namespace jv::test {

class TestRoot {
 public:
  TestRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jvws.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    // Canonical, so that paths compare with what the code under test resolves.
    base_ = std::filesystem::canonical(pattern);
    std::filesystem::create_directories(root());
    set("JOYVALE_ROOT", root().string());
    set("XDG_CONFIG_HOME", (base_ / "config").string());
    set("XDG_DATA_HOME", (base_ / "data").string());
    set("XDG_DATA_DIRS", (base_ / "shared").string());
  }
  ~TestRoot() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
    removeDataRoot(base_);
  }
  TestRoot(const TestRoot&) = delete;
  TestRoot& operator=(const TestRoot&) = delete;

  // The data root, <base>/root.
  std::filesystem::path root() const { return base_ / "root"; }
  // The temporary folder around it, for files outside the data root.
  const std::filesystem::path& base() const { return base_; }

  void set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::filesystem::path base_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace jv::test
