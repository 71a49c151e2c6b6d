// Fuzz target for the readers of files a parent adds sites from: the input, written to a file,
// is read as a site list and as a saved page. Nothing may crash, every record the desk would
// take must hold what it may take, and every address offered must be a site address without a
// query, offered once.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "AsciiCase.h"
#include "SiteChooserLinks.h"
#include "SiteListFile.h"
#include "SiteUrl.h"

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "site list fuzz: %s\n", what);
    std::abort();
  }
}

std::string InputFile(const uint8_t* data, size_t size) {
  char name[] = "/tmp/jvsitelistfuzz.XXXXXX";
  const int fd = ::mkstemp(name);
  require(fd >= 0, "no temporary file");
  require(::write(fd, data, size) == static_cast<ssize_t>(size), "temporary file not written");
  ::close(fd);
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = InputFile(data, size);
  const std::string page = file + ".htm";
  std::rename(file.c_str(), page.c_str());

  if (auto records = jv::ReadSiteListFile(page)) {
    for (const jv::SiteListRecord& record : *records) {
      const std::optional<jv::SiteListRecord> site = jv::CleanSiteListRecord(record);
      if (!site) continue;
      require(jv::IsValidSiteUrl(site->startPage), "start page taken");
      require(site->scope.empty() || jv::IsValidSiteUrl(site->scope), "scope taken");
      require(site->accessLevel >= 0 && site->accessLevel <= 2, "access level");
      require(site->icon >= -1 && site->icon <= jv::kMaxSiteIconId, "picture number");
      require(site->javaAllowed >= 0 && site->javaAllowed <= 1, "java flag");
      require(site->scriptsAllowed >= 0 && site->scriptsAllowed <= 1, "scripts flag");
      require(site->formsAllowed >= 0 && site->formsAllowed <= 1, "forms flag");
      for (char c : site->title)
        require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "title");
    }
  }

  jv::SiteChooserLinks links;
  links.ReadFiles({page});
  std::set<std::string> seen;
  for (const std::string& url : links.Addresses()) {
    require(jv::IsValidSiteUrl(url), "address offered");
    require(url.find('?') == std::string::npos, "query offered");
    require(seen.insert(jv::asciiUpper(url)).second, "address offered twice");
  }
  std::remove(page.c_str());
  return 0;
}
