// The class library's exceptions that the programs throw when a resource, a file or an
// operation fails. Running out of memory is std::bad_alloc.
#pragma once

#include <stdexcept>
#include <string>

namespace jv {

class ClassLibraryError : public std::runtime_error {
 public:
  enum class Kind {
    Resource,      // a resource that cannot be found, loaded or created
    File,          // a file that cannot be opened, read or written
    NotSupported,  // an operation the object does not offer
  };

  ClassLibraryError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace jv
