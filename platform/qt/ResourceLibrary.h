// A resource-only library (a theme, the icon editor's pictures), loaded by its logical name.
//
// "decor11.dll" loads <install path>/libdecor11.so, whose static initialiser registers its
// resources under "/decor11/"; they stay registered while the library is loaded.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "ModuleLoader.h"
#include "Resources.h"

namespace jv {

class ResourceLibrary {
 public:
  ResourceLibrary() = default;

  // Loads `name` from `installDir` (default: installPath()). It fails, with error() telling
  // why, when the library cannot be loaded or holds no resources under its module name.
  static ResourceLibrary load(const std::string& name);
  static ResourceLibrary load(const std::string& name, const std::filesystem::path& installDir);

  bool isLoaded() const { return library_.isLoaded(); }
  const std::string& error() const { return error_; }
  // The module name its resources are kept under: the library file's name without "lib" and
  // ".so" ("decor11").
  const QString& module() const { return module_; }

  // The address of a symbol the library exports; null when it has none.
  void* symbol(const std::string& name) const { return library_.symbol(name); }

  QString find(const QString& type, const ResourceId& id) const;
  std::optional<QByteArray> data(const QString& type, const ResourceId& id) const;

 private:
  Module library_;
  QString module_;
  std::string error_;
};

}  // namespace jv
