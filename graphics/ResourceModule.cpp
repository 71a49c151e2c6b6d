/*
 * Keeps one process-wide module name, which the setter or a scope object replaces; scopes must end
 * in reverse order, since each restores the name it found.
 */
#include "ResourceModule.h"

namespace jv {
namespace {

ResourceModule& current() {
  static ResourceModule module;
  return module;
}

}  // namespace

const ResourceModule& CurrentResourceModule() {
  return current();
}

void SetCurrentResourceModule(const ResourceModule& module) {
  current() = module;
}

ResourceModuleScope::ResourceModuleScope(const ResourceModule& library) : previous_(current()) {
  if (!library.isEmpty()) current() = library;
}

ResourceModuleScope::~ResourceModuleScope() {
  current() = previous_;
}

}  // namespace jv
