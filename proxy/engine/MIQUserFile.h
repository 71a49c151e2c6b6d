// MIQUserFile: the proxy login's users, "./upmiquse.ini": one section per user name whose key
// "Password" holds a crypt(3) hash (it begins with '$'). A password kept as clear text is
// still accepted, with one warning in the log per file. The file is read once and never
// written.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace jv {
class KeyFile;
}

class MIQUserFile {
 public:
  // Reads the file; a missing file holds no users.
  MIQUserFile();
  ~MIQUserFile();
  MIQUserFile(const MIQUserFile&) = delete;
  MIQUserFile& operator=(const MIQUserFile&) = delete;

  // The user exists, has a password of 1 to 99 characters, and `password` is it. The
  // comparison takes the same time wherever the texts differ.
  bool accepts(const std::string& user, const std::string& password);

 private:
  void warnOfClearPasswords();

  std::unique_ptr<jv::KeyFile> users_;
  std::once_flag warned_;
};
