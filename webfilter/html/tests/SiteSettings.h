// The settings of a site that the filter enforces on its pages, and a filter run set up for
// them the way the filter plug-in sets it up. Links and forms are rewritten by stand-ins of the
// plug-in's handlers: with a user list every link and frame is refused, with forms blocked the
// form tags go and every field is disabled.
#pragma once

#include <string>
#include <string_view>

struct SiteSettings {
  bool scriptsBlocked = false;
  bool javaBlocked = false;
  bool formsBlocked = false;
  bool userList = false;
  bool xml = false;  // the page is of an XML type

  // The sixteen combinations, numbered by their bits (1 scripts, 2 Java, 4 forms, 8 users).
  static SiteSettings FromBits(int bits);
  std::string name() const;
};

// The page as the filter passes it under the settings, read in fills of `fillSize` bytes.
std::string FilterPage(std::string_view page, const SiteSettings& settings, int fillSize = 1024);
