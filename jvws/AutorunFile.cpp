/*
 * Scans the top folder of a disc and reads one value from the first regular file whose name
 * matches; a folder that cannot be opened or a missing key yields an empty string.
 */
#include "AutorunFile.h"

#include <strings.h>

#include <filesystem>

#include "DeskStrings.h"
#include "PrivateProfile.h"

std::string FindAutorunCommand(const std::string& root) {
  const std::string name = jv::DeskString(jv::IDS_AUTORUN_FILE);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
    const std::string file = entry.path().filename().string();
    if (::strcasecmp(file.c_str(), name.c_str()) != 0 || !entry.is_regular_file(error)) continue;
    return jv::profileString(entry.path().string(), jv::DeskString(jv::IDS_AUTORUN_SECTION),
                             jv::DeskString(jv::IDS_AUTORUN_OPEN), "");
  }
  return {};
}
