#include "StringLists.h"

#include <optional>
#include <vector>

#include "SiteDatabase.h"

namespace sitedb {
namespace {

// The texts of the records in use, newest first; none when a record cannot be read.
std::optional<std::vector<uint32_t>> textsInUse(SiteDatabase& database) {
  std::vector<uint32_t> texts;
  if (!database.records().walkUsed(
          [&](uint32_t, const SiteRecord& record) { texts.push_back(record.text); })) {
    return std::nullopt;
  }
  return texts;
}

}  // namespace

bool StringListsSound(SiteDatabase& database) {
  std::optional<std::vector<uint32_t>> texts = textsInUse(database);
  return !texts || database.strings().listsSound(*texts);
}

bool RepairStringLists(SiteDatabase& database) {
  std::optional<std::vector<uint32_t>> texts = textsInUse(database);
  if (!texts || database.strings().listsSound(*texts)) return true;
  return database.strings().rebuildLists(*texts);
}

}  // namespace sitedb
