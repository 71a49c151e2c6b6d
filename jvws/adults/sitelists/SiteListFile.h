// Site-list files (".jvc"): the sites the children's browser hands to the desk when a parent
// adds the page on screen, one per tag "qrly" (any letter case):
//   <VER MAJ="" MIN="">
//   <QRLY URLDirLevel="scope" StartPage="url" UrlName="title" AccessLevel="2" Icon="0"
//         EnableJava="0" EnableScripts="1" EnableForms="0">
// The eight attributes are taken by position, whatever their names; a tag with another count
// is no site. Values may be quoted with '"' or '\'' or not at all; numbers are decimal (anything
// else reads as 0). Other tags and all text are ignored.
//
// Any program of the user can write such a file, so what it says is checked before it becomes
// a site (CleanSiteListRecord).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace jv {

// The most of a site-list file that is read.
constexpr size_t kSiteListByteLimit = size_t{1} << 20;
// The picture numbers a site may name.
constexpr int kMaxSiteIconId = 149;

struct SiteListRecord {
  std::string scope;      // the directory address a child may reach
  std::string startPage;  // the site's address
  std::string title;
  int accessLevel = 2;  // 0 start page, 1 its directory, 2 all below the scope
  int icon = -1;        // picture number; -1 for the sites' default
  int javaAllowed = 0;
  int scriptsAllowed = 0;
  int formsAllowed = 0;
};

// The records of the file in order, as written; none when the file cannot be opened.
std::optional<std::vector<SiteListRecord>> ReadSiteListFile(const std::string& path);

// The record as the desk may take it; none when its start page is no site address (http or
// https with a host, at most 255 characters, no control characters). A scope that is no site
// address is dropped (the site then reaches its start page's directory); an access level
// outside 0-2 becomes 2; the flags become 0 or 1; a picture number outside 0-149 becomes -1;
// the title loses its control characters and surrounding blanks.
std::optional<SiteListRecord> CleanSiteListRecord(SiteListRecord record);

}  // namespace jv
