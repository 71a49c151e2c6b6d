// The operations on the desk's web sites that the sites page, the site settings dialog, the
// site chooser and the site-list import share: adding a site to the desk items (and to the
// sites page's list when it is shown), deleting one with its files and database record, and
// the question whether an address is on the desk already.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class CSite;

namespace jv {

class CJoyvaleApp;

// The desk takes at most this many sites.
inline constexpr int kMaxSites = 300;
// The longest start page address a site takes.
inline constexpr size_t kMaxSiteUrl = 255;

// Whether a site of the desk items has `url`, compared as the desk item list compares sites
// when it reads the base list (ignoring case and a final '/'), so that a site accepted is
// never dropped as a second one later. `except` (when not null) is not asked.
bool IsSiteUrlOnDesk(CJoyvaleApp& app, const std::string& url, const CSite* except = nullptr);

// Appends a site whose files and database record are made to the desk items; it becomes the
// current site and the shown sites list gets its row. The site, or null when it could not be
// added (the site is then gone).
CSite* AddNewSite(CJoyvaleApp& app, std::unique_ptr<CSite> site);

// A new site from an Internet shortcut file, added with AddNewSite; false when none was made.
bool ImportShortcutAsSite(CJoyvaleApp& app, const std::string& path);

// An Internet shortcut file added as a site unless its address is on the desk already: false
// for such a duplicate, true otherwise (also when the file gives no site). An address longer
// than kMaxSiteUrl is refused with a message.
bool AddUrlFile(CJoyvaleApp& app, const std::string& path);

// Deletes `site` (null: the current site) from the desk: its own picture, its files in the
// base list, its database record and the item. False when there is no site.
bool DeleteSite(CJoyvaleApp& app, CSite* site = nullptr);

// Every sites page whose list is on screen (`owner`) is told of each site added, until it
// stops listening.
void AddSiteAddedListener(const void* owner, std::function<void(CSite&)> listener);
void RemoveSiteAddedListener(const void* owner);

}  // namespace jv
