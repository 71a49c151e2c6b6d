// A generated data set of sites, users' forbidden lists and requested URLs, the same for the
// site database and for SQLite: hosts of 1 to many sites, a quarter of them sites themselves,
// the sites' access codes and levels mixed as adults set them, and a mix of requests as a
// child's browser makes them: pages and links of allowed sites, other pages of known hosts,
// links to hosts the database does not know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Sitedb.h"

struct BenchSite {
  std::string url;
  SiteData data;
};

struct BenchQuery {
  std::string url;
  uint32_t flags;  // 1 for a page the filter delivers, 0 for a link inside one
};

struct BenchData {
  std::vector<BenchSite> sites;                // in the order they are added
  std::vector<std::vector<size_t>> forbidden;  // per user: indices into sites
  std::vector<BenchQuery> queries;
};

BenchData MakeBenchData(int hosts, int sites, int users, int forbiddenPerUser, int queries);
