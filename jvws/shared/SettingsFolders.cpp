#include "SettingsFolders.h"

#include "AsciiCase.h"
#include "DataRoot.h"
#include "DeskStrings.h"
#include "ProductSettings.h"

namespace jv {
namespace {

std::string WithFinalSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string GetInstallPath() {
  // Not the program's own folder: the product folder, where the children's files live, is
  // cut from this path, and it must be the data root.
  return WithFinalSlash(InstallPathSetting().value_or((dataRoot() / "JVC").string()));
}

std::string GetProductFolder() {
  std::string path = GetInstallPath();
  // The last one, so that a "jvc" in a folder above the product (a user's name) is passed by.
  const size_t cut = asciiUpper(path).rfind(asciiUpper(DeskString(IDS_PROGRAM_FOLDER)));
  if (cut != std::string::npos) path.erase(cut);
  return WithFinalSlash(path);
}

std::string GetChildrenFolder() {
  return GetProductFolder() + DeskString(IDS_CHILDREN_FOLDER) + "/";
}

std::string GetBaseListFolder() {
  return GetChildrenFolder() + DeskString(IDS_BASE_LIST_FOLDER) + "/" +
         DeskString(IDS_BASE_LIST_ITEMS_FOLDER);
}

std::string GetKidIniPath(const std::string& childFolder, bool withFile) {
  std::string path = GetChildrenFolder() + childFolder + "/";
  if (withFile) path += DeskString(IDS_KID_INI);
  return path;
}

std::string GetKidIniSection() {
  return DeskString(IDS_PRODUCT_NAME);
}

}  // namespace jv
