/*
 * Turns the qrly tags of a file into records, and separately brings a record's values into range.
 * Reading keeps the values as written and does not call CleanSiteListRecord, so a record fresh
 * from the file may still hold an invalid address or level.
 */
#include "SiteListFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ScanHtmlFile.h"
#include "SiteUrl.h"
#include "SplitTagAttributes.h"
#include "TagHandler.h"

namespace jv {
namespace {

constexpr size_t kSiteListAttributes = 8;

// The C library's decimal reading: leading blanks and a sign, digits; anything else gives 0.
int ReadInteger(std::string_view value) {
  // Copied because strtol needs a terminating null, which a string_view may lack. "12x" gives 12.
  const std::string text(value);
  const long number = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

bool OnSiteTag(OutputBuf&, const char* tag, void* context) {
  const std::vector<TagAttribute> attributes = SplitTagAttributes(tag);
  // The values are taken by position and the attribute names are ignored, so a tag with seven or
  // nine attributes is skipped whole.
  if (attributes.size() != kSiteListAttributes) return false;
  SiteListRecord record;
  record.scope = attributes[0].value;
  record.startPage = attributes[1].value;
  record.title = attributes[2].value;
  record.accessLevel = ReadInteger(attributes[3].value);
  record.icon = ReadInteger(attributes[4].value);
  record.javaAllowed = ReadInteger(attributes[5].value);
  record.scriptsAllowed = ReadInteger(attributes[6].value);
  record.formsAllowed = ReadInteger(attributes[7].value);
  static_cast<std::vector<SiteListRecord>*>(context)->push_back(std::move(record));
  return false;
}

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

}  // namespace

std::optional<std::vector<SiteListRecord>> ReadSiteListFile(const std::string& path) {
  static const TagHandler kSiteListTags[] = {{"qrly", &OnSiteTag}, {nullptr, nullptr}};
  std::vector<SiteListRecord> records;
  // No value means the file could not be opened; a file without matching tags gives an empty list.
  if (!ScanHtmlFile(path, kSiteListTags, &records, kSiteListByteLimit)) return std::nullopt;
  return records;
}

std::optional<SiteListRecord> CleanSiteListRecord(SiteListRecord record) {
  // A bad start page rejects the record, while a bad scope is only emptied.
  if (!IsValidSiteUrl(record.startPage)) return std::nullopt;
  if (!IsValidSiteUrl(record.scope)) record.scope.clear();
  if (record.accessLevel < 0 || record.accessLevel > 2) record.accessLevel = 2;
  if (record.icon < 0 || record.icon > kMaxSiteIconId) record.icon = -1;
  record.javaAllowed = record.javaAllowed != 0;
  record.scriptsAllowed = record.scriptsAllowed != 0;
  record.formsAllowed = record.formsAllowed != 0;
  std::erase_if(record.title, IsControl);
  // Control characters are already gone, so a leading tab cannot shield the blanks behind it. For
  // "  Zoo " the start is 2 and the last letter 4, which keeps 3 characters.
  const size_t start = record.title.find_first_not_of(' ');
  record.title = start == std::string::npos
                     ? std::string()
                     : record.title.substr(start, record.title.find_last_not_of(' ') - start + 1);
  return record;
}

}  // namespace jv
