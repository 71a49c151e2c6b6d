// The same sites, forbidden lists and lookup kept in SQLite, to compare the site database
// with: one indexed table of sites, one of forbidden (user, site) pairs, WAL, prepared
// statements, one connection per thread. URLs are normalised and matched by the site
// database's own code, so only the storage differs.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "Sitedb.h"

class SqliteSites {
 public:
  // Opens (and with `create`, makes) the database at `path`.
  SqliteSites(const std::string& path, bool create);
  ~SqliteSites();
  SqliteSites(const SqliteSites&) = delete;
  SqliteSites& operator=(const SqliteSites&) = delete;

  // The new row's id, or 0 when the URL is not a site.
  int64_t add(const std::string& url, const SiteData& data);
  void forbid(int user, int64_t site);
  // Moves the write-ahead log into the database file.
  void checkpoint();

  // The lookup of the site database, answered from the tables.
  bool isAllowed(int user, const char* url, SiteData* data, uint32_t flags);

 private:
  sqlite3_stmt* prepare(const char* sql);
  bool isForbidden(int user, int64_t site);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* forbid_ = nullptr;
  sqlite3_stmt* host_ = nullptr;
  sqlite3_stmt* forbidden_ = nullptr;
};
