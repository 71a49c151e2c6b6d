#include "ModuleLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "AsciiCase.h"
#include "DataRoot.h"

namespace fs = std::filesystem;

namespace jv {
namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() > suffix.size() &&
         equalsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// A logical name must name one file of the install folder itself: no folder part in either
// separator, no "." or "..", no NUL, nothing empty.
bool acceptableName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Only an absolute install folder: a relative one would be looked up from the current folder.
bool acceptableFolder(const fs::path& folder) {
  return !folder.empty() && folder.is_absolute();
}

bool isFile(const fs::path& path, bool executable) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (!executable || ::access(path.c_str(), X_OK) == 0);
}

// The first candidate file name present in `folder`: exactly as spelled, then ignoring ASCII
// case, as the system's own file names compare.
fs::path findInFolder(const fs::path& folder, const std::vector<std::string>& candidates,
                      bool executable) {
  for (const std::string& candidate : candidates) {
    fs::path exact = folder / candidate;
    if (isFile(exact, executable)) return exact;
  }
  std::error_code ec;
  for (const std::string& candidate : candidates) {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      fs::path path = it->path();
      if (equalsIgnoringAsciiCase(path.filename().string(), candidate) &&
          isFile(path, executable)) {
        return path;
      }
    }
  }
  return {};
}

std::string stem(const std::string& name, std::string_view extension) {
  return endsWithIgnoringCase(name, extension) ? name.substr(0, name.size() - extension.size())
                                               : name;
}

}  // namespace

fs::path resolveLibrary(const std::string& name, const fs::path& installDir) {
  if (!acceptableName(name) || !acceptableFolder(installDir)) return {};
  std::string base = stem(name, ".dll");
  return findInFolder(installDir, {base + ".so", "lib" + base + ".so"}, false);
}

fs::path resolveProgram(const std::string& name, const fs::path& installDir) {
  if (!acceptableName(name) || !acceptableFolder(installDir)) return {};
  std::string base = stem(name, ".exe");
  return findInFolder(installDir, {base}, true);
}

Module::~Module() {
  unload();
}

Module::Module(Module&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

Module& Module::operator=(Module&& other) noexcept {
  if (this != &other) {
    unload();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

Module Module::load(const std::string& name) {
  return load(name, installPath());
}

Module Module::load(const std::string& name, const fs::path& installDir) {
  Module module;
  if (!acceptableName(name)) {
    module.error_ = "refused module name \"" + name + "\": it must name a file of the install path";
    return module;
  }
  if (!acceptableFolder(installDir)) {
    module.error_ = "refused install path \"" + installDir.string() + "\": it must be absolute";
    return module;
  }
  module.path_ = resolveLibrary(name, installDir);
  if (module.path_.empty()) {
    module.error_ = "cannot find " + name + " in " + installDir.string();
    return module;
  }
  // An absolute path: dlopen searches nothing, neither the current folder nor LD_LIBRARY_PATH.
  module.handle_ = ::dlopen(module.path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module.handle_) {
    const char* why = ::dlerror();
    module.error_ = why ? why : "cannot load " + module.path_.string();
  }
  return module;
}

void* Module::symbol(const std::string& name) const {
  if (!handle_) {
    error_ = "no module loaded";
    return nullptr;
  }
  ::dlerror();  // clear an earlier error: a symbol's address may itself be null
  void* address = ::dlsym(handle_, name.c_str());
  if (!address) {
    const char* why = ::dlerror();
    error_ = why ? why : name + " is null in " + path_.string();
  }
  return address;
}

void Module::unload() {
  if (handle_) {
    ::dlclose(handle_);
    handle_ = nullptr;
  }
}

}  // namespace jv
