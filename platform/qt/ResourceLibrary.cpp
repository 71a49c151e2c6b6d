/*
 * Loads a library through Module, works out the name its resources are registered under, and
 * accepts it only if that directory exists in Qt's resource system. Later lookups go straight to
 * this one module, not through the chain that Resources searches. Failure is reported in the
 * returned object's error_, not by an exception raised here.
 */
#include "ResourceLibrary.h"

#include <QFileInfo>

#include "AsciiCase.h"
#include "DataRoot.h"

namespace jv {
namespace {

// The module name is the library file's name as spelled on disk, without "lib" and ".so", so
// "DECOR11.DLL" finds libdecor11.so and its resources under "/decor11/".
QString moduleNameOf(const std::filesystem::path& file, const std::string& logicalName) {
  constexpr std::string_view kLibrarySuffix = ".dll";
  std::string_view base = logicalName;
  if (base.size() > kLibrarySuffix.size() &&
      equalsIgnoringAsciiCase(base.substr(base.size() - kLibrarySuffix.size()), kLibrarySuffix)) {
    base.remove_suffix(kLibrarySuffix.size());
  }
  std::string stem = file.stem().string();
  // "DECOR11" differs from the stem "libdecor11", so the first three letters go and "decor11"
  // remains. The case on disk is kept because resource paths are case-sensitive.
  if (!equalsIgnoringAsciiCase(stem, base)) stem.erase(0, std::string_view("lib").size());
  return QString::fromStdString(stem);
}

}  // namespace

ResourceLibrary ResourceLibrary::load(const std::string& name) {
  return load(name, installPath());
}

ResourceLibrary ResourceLibrary::load(const std::string& name,
                                      const std::filesystem::path& installDir) {
  ResourceLibrary library;
  library.library_ = Module::load(name, installDir);
  if (!library.library_.isLoaded()) {
    library.error_ = library.library_.error();
    return library;
  }
  library.module_ = moduleNameOf(library.library_.path(), name);
  if (!QFileInfo(QStringLiteral(":/") + library.module_).isDir()) {
    library.error_ = library.library_.path().string() + " holds no resources under /" +
                     library.module_.toStdString() + "/";
    // A library without resources counts as a failed load, so it is not kept; error_ still tells
    // why.
    library.library_.unload();
  }
  return library;
}

QString ResourceLibrary::find(const QString& type, const ResourceId& id) const {
  return isLoaded() ? Resources::findIn(module_, type, id) : QString();
}

std::optional<QByteArray> ResourceLibrary::data(const QString& type, const ResourceId& id) const {
  if (!isLoaded()) return std::nullopt;
  return Resources::dataIn(module_, type, id);
}

}  // namespace jv
