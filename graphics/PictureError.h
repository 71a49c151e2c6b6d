// Why a picture could not be read, made or written.
#pragma once

#include <stdexcept>
#include <string>

namespace jv {

class PictureError : public std::runtime_error {
 public:
  enum class Cause {
    Resource,     // a resource is missing or unusable
    File,         // a file cannot be opened, created or written
    InvalidFile,  // a file (or resource) is short, of the wrong type or impossible
    Memory,       // a bitmap cannot be made
    Usage,        // an operation was asked of an object in the wrong state
  };

  PictureError(Cause cause, const std::string& what) : std::runtime_error(what), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

}  // namespace jv
