/*
 * Finds, reads and stores the records of one host by following links in the record file and
 * comparing the texts they point to in the string file. SearchHost goes from the index entry along
 * the host chain; the host record it finds starts the site chain that FindInChain walks. Both
 * compare keys first and read a text only when the key matches. Storing writes the text before the
 * record, and discarding goes the other way round.
 */
#include "SiteChains.h"

#include "AsciiCase.h"
#include "ChainSteps.h"
#include "SiteDatabase.h"
#include "SiteUrl.h"
#include "Sitedb.h"
#include "UrlParser.h"

namespace sitedb {
namespace {

// Stored texts were normalised when they were stored, so they are parsed as they stand.
bool sameHost(const std::string& stored, const webfilter::UrlParser& url) {
  webfilter::UrlParser parsed;
  parsed.set(stored.c_str(), 0);
  return SameHost(parsed, url);
}

bool sameSiteUrl(std::string_view stored, std::string_view text) {
  if (stored.size() == text.size() + 1 && stored.back() == '/') stored.remove_suffix(1);
  return jv::equalsIgnoringAsciiCase(stored, text);
}

// The result code of a text the string file could not store.
int storeFailure(int error) {
  switch (error) {
    case StringFile::kWriteFailed:
    case StringFile::kHeaderFailed:
      return SITEDB_IO_FAILED;
    case StringFile::kDamaged:
      return SITEDB_STRINGS_DAMAGED;
    default:
      return SITEDB_NOT_FOUND;
  }
}

}  // namespace

HostSearch SearchHost(SiteDatabase& database, const SiteUrl& url) {
  HostSearch found;
  std::optional<uint32_t> first = database.index().search(url.hostKeys().index);
  // The result stays kNoIndexEntry, which makes addHost insert an index key instead of linking
  // from a chain record.
  if (!first) return found;
  found.result = HostSearch::kNotInChain;
  uint32_t before = 0;
  SiteRecord beforeRecord;
  std::string text;
  ChainEnd end =
      WalkChain(database.records(), *first, &SiteRecord::nextHost,
                [&](uint32_t id, const SiteRecord& record) {
                  // Set before the test, so a walk without a match leaves the last record read
                  // here; addHost links a new host from it.
                  found.id = id;
                  found.record = record;
                  if (record.key == url.hostKeys().chain && record.flags == SiteRecord::kHostFlag &&
                      ReadSiteText(database, record, text) && sameHost(text, url.parts())) {
                    found.result = HostSearch::kFound;
                    found.previous = before;
                    found.previousRecord = beforeRecord;
                    return false;
                  }
                  before = id;
                  beforeRecord = record;
                  return true;
                });
  // Without this a broken chain would look like one that ended, and AddSite could overwrite the
  // last read record's nextHost, cutting off the rest.
  found.unreadable = end == ChainEnd::kUnreadable;
  return found;
}

int FindInChain(SiteDatabase& database, uint32_t first, std::string_view text, uint32_t key,
                ChainRecord& found) {
  std::string stored;
  bool textUnreadable = false;
  ChainEnd end = WalkChain(database.records(), first, &SiteRecord::siteChain,
                           [&](uint32_t id, const SiteRecord& record) {
                             if (record.key != key) return true;
                             // The unread text might be the one sought, so passing over it could
                             // let AddSite store the same site twice.
                             if (!ReadSiteText(database, record, stored)) {
                               textUnreadable = true;
                               return false;
                             }
                             if (!sameSiteUrl(stored, text)) return true;
                             found = {id, record};
                             return false;
                           });
  // An unreadable text also ends the walk as kStopped, so it has to be ruled out before kStopped
  // can mean found.
  if (textUnreadable || end == ChainEnd::kUnreadable) return SITEDB_IO_FAILED;
  return end == ChainEnd::kStopped ? 1 : SITEDB_NOT_FOUND;
}

bool ReadSiteText(SiteDatabase& database, const SiteRecord& record, std::string& text) {
  // Most URLs fit the buffer on the stack; a longer one is read again at its length.
  char buffer[1024];
  int length = database.strings().get(record.text, buffer, sizeof buffer);
  if (length > 0) {
    text.assign(buffer, static_cast<size_t>(length));
    return true;
  }
  // Zero is final; a negative length leads on to the second read.
  if (length == 0) return false;
  uint32_t size = database.strings().length(record.text);
  if (size == 0) return false;
  text.resize(size);
  length = database.strings().get(record.text, text.data(), size);
  if (length <= 0) return false;
  text.resize(static_cast<size_t>(length));
  return true;
}

int StoreText(SiteDatabase& database, std::string_view text, uint32_t& offset) {
  offset = database.strings().store(text);
  return offset != 0 ? SITEDB_DONE : storeFailure(database.strings().lastError());
}

int StoreRecord(SiteDatabase& database, SiteRecord& record, std::string_view text, uint32_t& id) {
  // On failure nothing has been allocated yet, so there is nothing to undo.
  if (int stored = StoreText(database, text, record.text); stored != SITEDB_DONE) return stored;
  id = database.records().allocate(record);
  if (id != 0) return SITEDB_DONE;
  database.strings().release(record.text);
  return SITEDB_IO_FAILED;
}

bool DiscardRecord(SiteDatabase& database, uint32_t id, const SiteRecord& record) {
  // The text goes only with its record, so no record in use keeps a released text.
  return database.records().free(id) == 0 && database.strings().release(record.text) == 1;
}

}  // namespace sitedb
