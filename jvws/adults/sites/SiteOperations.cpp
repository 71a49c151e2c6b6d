/*
 * Adds sites to the desk, deletes them and answers whether an address is taken, working on the
 * desk item list the app hands out. New sites pass through AddNewSite, which gives the item to the
 * list, makes it current and then tells the listeners; the shortcut imports end there too.
 * DeleteSite removes a site's files and database record before the item itself. The listeners form
 * one list for the whole process, so an owner must stop listening before anything its callback
 * uses is gone.
 */
#include "SiteOperations.h"

#include <exception>
#include <utility>
#include <vector>

#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CSite.h"
#include "CSiteDatabase.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "MessageReport.h"

namespace jv {
namespace {

using SiteListener = std::pair<const void*, std::function<void(CSite&)>>;

std::vector<SiteListener>& SiteAddedListeners() {
  static std::vector<SiteListener> listeners;
  return listeners;
}

}  // namespace

bool IsSiteUrlOnDesk(CJoyvaleApp& app, const std::string& url, const CSite* except) {
  const CJVShortcutList* items = app.GetDeskItemList();
  return items && items->ContainsSiteUrl(url, except);
}

CSite* AddNewSite(CJoyvaleApp& app, std::unique_ptr<CSite> site) {
  // Taken before the move, since `site` no longer holds the item once Append has it.
  CSite* added = site.get();
  CJVShortcutList* items = app.GetDeskItemList();
  if (!added || !items) return nullptr;
  try {
    items->Append(std::move(site));
  } catch (const std::exception&) {
    // Its files stay in the base list: the next reading of the desk items finds it.
    return nullptr;
  }
  app.SetCurrentSite(added);
  // A copy: a listener may stop listening while it is told.
  const std::vector<SiteListener> listeners = SiteAddedListeners();
  for (const SiteListener& listener : listeners) listener.second(*added);
  return added;
}

bool ImportShortcutAsSite(CJoyvaleApp& app, const std::string& path) {
  auto site = std::make_unique<CSite>();
  if (!site->ImportShortcutFile(path)) return false;
  return AddNewSite(app, std::move(site)) != nullptr;
}

bool AddUrlFile(CJoyvaleApp& app, const std::string& path) {
  std::string url;
  ReadIniString(DeskString(IDS_INTERNET_SHORTCUT_SECTION), "URL", &url, "", path);
  if (IsSiteUrlOnDesk(app, url)) return false;
  // Counted in bytes: 255 still pass, 256 bring the message.
  if (url.size() > kMaxSiteUrl) {
    ReportMessage(DeskString(IDS_INVALID_URL));
    return true;
  }
  ImportShortcutAsSite(app, path);
  return true;
}

bool DeleteSite(CJoyvaleApp& app, CSite* site) {
  if (!site) site = app.GetCurrentSite();
  CJVShortcutList* items = app.GetDeskItemList();
  if (!site || !items) return false;
  app.SetCurrentSite(site);
  // Only the site's own picture: the picture its path names may be shared by other sites.
  site->ClearIcon();
  site->DeleteFromBaseList();
  DeleteSiteFromDatabase(site);
  // The item goes last, because the steps above still work on the site.
  items->DeleteAt(items->Find(site));
  app.SetCurrentSite(nullptr);
  return true;
}

void AddSiteAddedListener(const void* owner, std::function<void(CSite&)> listener) {
  SiteAddedListeners().emplace_back(owner, std::move(listener));
}

void RemoveSiteAddedListener(const void* owner) {
  // Drops all entries of the owner at once; an owner that never listened changes nothing.
  std::erase_if(SiteAddedListeners(),
                [owner](const SiteListener& listener) { return listener.first == owner; });
}

}  // namespace jv
