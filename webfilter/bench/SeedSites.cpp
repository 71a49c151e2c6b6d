// Writes the site database of the proxy benchmark: database folder $1, one child as the active
// user (or, with "adult" as $3, the user without filtering), and site $2 allowed with scripts
// blocked. Run with JOYVALE_ROOT set to the host's root.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Sitedb.h"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "adult") == 0)) {
    std::fprintf(stderr, "usage: %s DATABASE_FOLDER SITE_URL [adult]\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  if (SitedbSetDatabasePath(argv[1]) != 0) return 1;
  SitedbHandle db = SitedbCreateDatabase("Database");
  if (db == -1) return 1;
  SiteData scriptsBlocked{1, 0, 1, 1, 1, 0};
  uint32_t site = 0, kid = 0;
  int failed = SitedbAddSite(db, argv[2], &scriptsBlocked, &site) != 0 ||
               SitedbCreateUser(db, &kid) != 0 ||
               SitedbSetActiveUser(db, argc == 4 ? SITEDB_USER_NO_FILTERING : kid) != 0;
  SitedbCloseDatabase(db);
  return failed;
}
