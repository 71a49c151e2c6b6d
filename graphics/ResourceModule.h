// The application's current resource module: the module whose resources a picture load that
// names no library reads (not the program's lookup chain). A module is named by its logical
// name; an empty name means none. Resources themselves are found through jv::Resources.
#pragma once

#include <QString>

namespace jv {

using ResourceModule = QString;

const ResourceModule& CurrentResourceModule();
void SetCurrentResourceModule(const ResourceModule& module);

// Makes a library the current resource module for a scope, when one is given, and puts the
// previous one back when the scope ends, also on an exception.
class ResourceModuleScope {
 public:
  explicit ResourceModuleScope(const ResourceModule& library);
  ~ResourceModuleScope();
  ResourceModuleScope(const ResourceModuleScope&) = delete;
  ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;

 private:
  ResourceModule previous_;
};

}  // namespace jv
