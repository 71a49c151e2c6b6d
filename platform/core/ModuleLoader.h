// Loading libraries and finding programs by their logical names.
//
// Stored names keep their logical form ("JVEmail.dll", "decor11.dll", "jbrowser.exe"). A
// library "X.dll" (or a bare "X") maps to <install path>/X.so or <install path>/libX.so;
// a program "X.exe" to <install path>/X. A file spelled as the name is taken first, then one
// whose name matches ignoring ASCII case, as the system's file names compare. Names that
// would leave the install path (a '/' or '\\', "." or "..", an absolute path, a NUL) and a
// relative install folder are refused; the current folder and LD_LIBRARY_PATH are never
// searched.
#pragma once

#include <filesystem>
#include <string>

namespace jv {

// The file a library name maps to inside `installDir`, or empty when the name is refused or
// no such file exists.
std::filesystem::path resolveLibrary(const std::string& name,
                                     const std::filesystem::path& installDir);
// The file a program name ("X.exe" or "X") maps to inside `installDir`, or empty.
std::filesystem::path resolveProgram(const std::string& name,
                                     const std::filesystem::path& installDir);

class Module {
 public:
  Module() = default;
  ~Module();
  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Loads `name` from `installDir` (default: installPath()). On failure isLoaded() is false
  // and error() tells why (the loader's own text where it gave one).
  static Module load(const std::string& name);
  static Module load(const std::string& name, const std::filesystem::path& installDir);

  bool isLoaded() const { return handle_ != nullptr; }
  void* symbol(const std::string& name) const;  // null when missing; error() tells why
  template <typename F>
  F function(const std::string& name) const {
    return reinterpret_cast<F>(symbol(name));
  }
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }
  void unload();

 private:
  void* handle_ = nullptr;
  std::filesystem::path path_;
  mutable std::string error_;
};

}  // namespace jv
