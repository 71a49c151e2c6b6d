/*
 * Keeps no state: each call names the file and section anew and reads or writes single profile
 * entries, an icon being two of them.
 */
#include "InternetShortcut.h"

#include "PrivateProfile.h"

namespace jv {
namespace {

constexpr const char* kSection = "InternetShortcut";

}  // namespace

std::string InternetShortcut::url(const std::filesystem::path& file) {
  return profileString(file.string(), kSection, "URL", "");
}

bool InternetShortcut::setUrl(const std::filesystem::path& file, const std::string& url) {
  return writeProfileString(file.string(), kSection, "URL", url);
}

IconLocation InternetShortcut::icon(const std::filesystem::path& file) {
  return {profileString(file.string(), kSection, "IconFile", ""),
          profileInt(file.string(), kSection, "IconIndex", 0)};
}

bool InternetShortcut::setIcon(const std::filesystem::path& file, const IconLocation& icon) {
  // The index is written only after the file name was, so true means that both writes succeeded.
  return writeProfileString(file.string(), kSection, "IconFile", icon.file) &&
         writeProfileString(file.string(), kSection, "IconIndex", std::to_string(icon.index));
}

}  // namespace jv
