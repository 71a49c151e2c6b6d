// Settings that are secrets another program needs back (the online-service password): kept
// outside the registry store, each in a file of its own under <root>/secrets/ that only its
// owner can read (folder 0700, file 0600), written whole by rename.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "JvwsSharedExport.h"

namespace jv {

class JVWSSHARED_EXPORT SecretSetting {
 public:
  // The secret named by a settings section and value, or none for an ordinary value.
  static std::optional<SecretSetting> Find(const std::string& section, const std::string& name);

  // Win32 error codes as the settings store gives them: REG_NOT_FOUND when never written.
  long Read(std::string* out) const;
  long Write(const std::string& text) const;

  std::filesystem::path File() const;

 private:
  explicit SecretSetting(std::string fileName) : fileName_(std::move(fileName)) {}

  std::string fileName_;
};

}  // namespace jv
