// The records of one host: its host record, found through the site index and the host chain
// (the host records whose host key texts share one index key), and its site records on the
// site chain (newest first), with the URL texts they hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "SiteRecord.h"

namespace sitedb {

class SiteDatabase;
class SiteUrl;

struct HostSearch {
  static constexpr int kNoIndexEntry = 1;
  static constexpr int kNotInChain = 2;
  static constexpr int kFound = 3;

  int result = kNoIndexEntry;
  uint32_t first = 0;     // the chain's first record: the index entry's value
  uint32_t id = 0;        // found: the host record; not in the chain: the last record read
  SiteRecord record;      // of `id`
  uint32_t previous = 0;  // found: the record before it in the chain, 0 when it is first
  SiteRecord previousRecord;
  bool unreadable = false;  // the walk stopped at a record that cannot be read
};

// The host record of a URL's scheme and host. A record of the chain is the host's when its
// key is the host-chain key and its text names the same scheme and host, ignoring case:
// what follows the host (the path, params, query or fragment of a root site) plays no part.
HostSearch SearchHost(SiteDatabase& database, const SiteUrl& url);

struct ChainRecord {
  uint32_t id = 0;
  SiteRecord record;
};

// The site record of the normalised URL `text` with site key `key` on the site chain from
// `first`: 1 found; 4 the chain ended; 7 a record or text cannot be read. A stored URL is
// the same when it equals `text` ignoring case or has one '/' more at its end, which the
// keys do not tell apart either.
int FindInChain(SiteDatabase& database, uint32_t first, std::string_view text, uint32_t key,
                ChainRecord& found);

// The URL text of a record; false when it cannot be read.
bool ReadSiteText(SiteDatabase& database, const SiteRecord& record, std::string& text);

// Stores a URL text: 0 with its offset; 4, 7 or 10 from the string file's error.
int StoreText(SiteDatabase& database, std::string_view text, uint32_t& offset);

// Stores `text` and puts `record` with it at the head of the used list: 0 with `id`; 4, 7
// or 10 when the text cannot be stored; 7 when no record can be allocated (the text is
// released again).
int StoreRecord(SiteDatabase& database, SiteRecord& record, std::string_view text, uint32_t& id);

// Frees a record and then releases its text: false when either fails.
bool DiscardRecord(SiteDatabase& database, uint32_t id, const SiteRecord& record);

}  // namespace sitedb
