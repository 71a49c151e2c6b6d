/*
 * Finds a file's type by searching the table rows for its extension with a blank on both sides, so
 * a short extension never matches inside a longer one.
 */
#include "FileExt.h"

#include <string>
#include <string_view>

#include "FileTypeTable.h"

namespace {

const FileTypeRow& row(int fileType) {
  bool known = fileType >= 0 && fileType < kFileTypeCount;
  return kFileTypes[known ? fileType : FileExt::FILETYPE_UNKNOWN];
}

bool listed(int fileType, const std::string& key) {
  return std::string_view(kFileTypes[fileType].extensions).find(key) != std::string_view::npos;
}

}  // namespace

int FileExt::getFileType(const LiteString& name, int fallback) {
  std::string upper = LiteString::upperCase(name).getStr();
  if (upper == "README") return FILETYPE_README;
  size_t dot = upper.rfind('.');
  if (dot == std::string::npos || dot + 1 == upper.size()) return fallback;
  // Only the last extension counts: "a.tar.gz" gives " GZ ".
  std::string key = " " + upper.substr(dot + 1) + " ";
  // HTML goes first, so an extension that a lower row lists too still counts as HTML.
  if (listed(FILETYPE_HTML, key)) return FILETYPE_HTML;
  for (int type = 1; type <= 25; ++type) {
    if (listed(type, key)) return type;
  }
  return FILETYPE_UNKNOWN;
}

const char* FileExt::contentType(int fileType) {
  return row(fileType).mimeType;
}

const char* FileExt::tag(int fileType) {
  return row(fileType).tag;
}
