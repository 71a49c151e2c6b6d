// A temporary folder of one test, removed with everything in it when the test ends.
#pragma once

#include <sys/sem.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace jv::test {

// Removes a test's data root with everything in it. The System V semaphore sets behind the
// root's named semaphores go first: <run>/<name>.sem holds a set's key, and a set whose last
// holder was killed would otherwise outlive the root.
inline void removeDataRoot(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    key_t key;
    std::ifstream file;
    if (it->path().extension() == ".sem" && it->is_regular_file(ec)) file.open(it->path());
    if (!file.read(reinterpret_cast<char*>(&key), sizeof key)) continue;
    semid_ds status{};
    union {
      int value;
      semid_ds* status;
    } argument{.status = &status};
    const int id = ::semget(key, 0, 0);
    if (id >= 0 && ::semctl(id, 0, IPC_STAT, argument) == 0 && status.sem_perm.cuid == ::geteuid())
      ::semctl(id, 0, IPC_RMID);
  }
  fs::remove_all(root, ec);
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jvtest.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() { removeDataRoot(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string readText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeText(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (hadOld_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace jv::test
