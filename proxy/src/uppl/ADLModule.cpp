#include "ADLModule.h"

#include <iostream>
#include <string>

#include "ModuleLoader.h"

namespace {

// The system's error number for a file that is there but cannot be loaded.
constexpr int kBadFormat = 193;

}  // namespace

ADLModule::ADLModule() : module_(std::make_unique<jv::Module>()) {}

ADLModule::~ADLModule() = default;

int ADLModule::load(const char* name) {
  *module_ = jv::Module::load(name ? name : "");
  if (module_->isLoaded()) {
    fullName_ = AString(module_->path().string());
    return 0;
  }
  // No path: the name was refused or no such file exists.
  if (module_->path().empty()) return 1;
  std::cerr << "UPG0000: Error loading DLL " << name << ", system RC = " << kBadFormat << "."
            << std::endl;
  return -kBadFormat;
}

void* ADLModule::find(const char* symbol) const {
  return module_->isLoaded() && symbol ? module_->symbol(symbol) : nullptr;
}

void* ADLModule::findFactory(const char* symbol, unsigned arguments) const {
  if (void* address = find(symbol)) return address;
  if (!symbol) return nullptr;
  std::string decorated = "_" + std::string(symbol) + "@" + std::to_string(4 * arguments);
  return find(decorated.c_str());
}
