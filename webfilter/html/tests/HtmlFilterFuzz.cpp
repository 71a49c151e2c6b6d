// Feeds any bytes to the filter: the first byte picks the site settings, the fill size and
// whether the page is of an XML type, the rest is the page. A filtered HTML page, read by an
// independent HTML5 parser, must hold nothing the settings forbid; with nothing forbidden any
// page must be the page itself (but for NUL bytes inside tags).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ActiveContentCheck.h"
#include "SiteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  SiteSettings settings = SiteSettings::FromBits(data[0] & 15);
  int fill = (data[0] & 16) ? 1 : 1024;
  settings.xml = (data[0] & 32) != 0;
  std::string page(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string filtered = FilterPage(page, settings, fill);
  if (!settings.xml && !FindForbiddenContent(filtered, settings).empty()) std::abort();
  if ((data[0] & 15) == 0 && page.find('\0') == std::string::npos && filtered != page) {
    std::abort();
  }
  return 0;
}
