// An entry of the session's autostart list: <XDG config home>/autostart/<name>.desktop, a
// Desktop Entry that the desktop session starts when the user logs on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "JvwsSharedExport.h"

namespace jv {

class JVWSSHARED_EXPORT AutostartEntry {
 public:
  explicit AutostartEntry(std::string name) : name_(std::move(name)) {}

  // Writes the entry (creating the autostart folder) to run `command`.
  bool Write(const std::vector<std::string>& command) const;
  // True when it is gone.
  bool Remove() const;
  std::filesystem::path File() const;

 private:
  std::string name_;
};

}  // namespace jv
