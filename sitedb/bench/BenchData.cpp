/*
 * Builds the sites, forbidden lists and requests of the benchmark from one random generator with a
 * fixed seed. The sites come first, since the lists hold indices into them and each request starts
 * by picking one. All draws share the generator, so adding, dropping or reordering one changes the
 * data after it.
 */
#include "BenchData.h"

#include <random>

namespace {

std::string hostOf(int h) {
  static const char* const kTlds[] = {".org", ".com", ".fr", ".net"};
  // Host 14 gets https, as 14 % 7 is 0, and ".fr", as 14 % 4 is 2.
  return std::string(h % 7 == 0 ? "https://" : "http://") + "www.site" + std::to_string(h) +
         kTlds[h % 4];
}

// The directory of a site's URL that its access code and level open, ending in '/'.
std::string scopeOf(const BenchSite& site) {
  std::string url = site.url;
  size_t path = url.find('/', url.find("//") + 2);
  if (path == std::string::npos) return url + "/";
  // Only access code 1 climbs. With level 1 the path "/sec2/sec5/page9.html" is cut to "/sec2/";
  // the '/' after the host stops the climb at higher levels.
  int up = site.data.accessCode == 1 ? site.data.urlLevel : 0;
  size_t cut = url.rfind('/');
  while (up-- > 0 && cut > path) cut = url.rfind('/', cut - 1);
  return url.substr(0, cut + 1);
}

}  // namespace

BenchData MakeBenchData(int hosts, int sites, int users, int forbiddenPerUser, int queries) {
  std::mt19937 random(20240611);
  // A plain remainder gives the same data with every standard library, which the standard
  // distributions do not promise. `n` must be above 0.
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  BenchData data;
  std::vector<bool> hasRoot(hosts, false);
  for (int s = 0; s < sites; ++s) {
    // The first sites take one host each, so with at least `hosts` sites no host stays empty.
    const int h = s < hosts ? s : below(hosts);
    BenchSite site;
    const int kind = below(100);
    // Braces evaluate left to right, which fixes the order of these draws. Kinds 0 to 59 give code
    // 1 with level 0 to 2, 60 to 84 code 2, 85 to 99 code 3.
    site.data = SiteData{kind < 60 ? 1 : kind < 85 ? 2 : 3, kind < 60 ? below(3) : 0,
                         static_cast<uint8_t>(below(2)),    static_cast<uint8_t>(below(2)),
                         static_cast<uint8_t>(below(2)),    0};
    // A host gets at most one root site; once it has one, the second draw is skipped.
    if (!hasRoot[h] && below(4) == 0) {
      hasRoot[h] = true;
      site.url = hostOf(h) + "/";
    } else {
      site.url = hostOf(h);
      for (int depth = 1 + below(3); depth > 0; --depth) {
        site.url += "/sec" + std::to_string(below(8));
      }
      site.url += "/page" + std::to_string(s) + ".html";
    }
    data.sites.push_back(std::move(site));
  }
  data.forbidden.resize(users);
  for (auto& list : data.forbidden) {
    // The same site can be drawn twice for one user.
    for (int k = 0; k < forbiddenPerUser; ++k) list.push_back(below(sites));
  }
  for (int q = 0; q < queries; ++q) {
    const BenchSite& site = data.sites[below(sites)];
    const std::string host = site.url.substr(0, site.url.find('/', site.url.find("//") + 2));
    const int kind = below(100);
    std::string url;
    if (kind < 35) {
      url = scopeOf(site) + "p" + std::to_string(q) + ".html";  // a page the site allows
    } else if (kind < 45) {
      url = site.url + "?id=" + std::to_string(q) + "&ref=menu";
    } else if (kind < 70) {
      url = host + "/other" + std::to_string(below(50)) + "/x" + std::to_string(q) + ".html";
    } else {
      url = "http://ads" + std::to_string(below(5000)) + ".tracker.net/img" + std::to_string(q) +
            ".gif";  // a host the database does not know
    }
    data.queries.push_back({url, below(5) == 0 ? 1u : 0u});
  }
  return data;
}
