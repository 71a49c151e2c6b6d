#include "SiteListImport.h"

#include <memory>

#include "CJVShortcut.h"
#include "CJVShortcutList.h"
#include "CJoyvaleApp.h"
#include "CSite.h"
#include "MakeTitleFromUrl.h"
#include "SiteListFile.h"
#include "SiteOperations.h"
#include "WaitCursor.h"

namespace jv {
namespace {

// The site a cleaned record describes; its files and database record are not made yet.
std::unique_ptr<CSite> MakeSite(const SiteListRecord& record) {
  auto site = std::make_unique<CSite>();
  site->SetUrl(record.startPage);
  std::string title = record.title;
  if (title.empty()) {
    char made[CJVShortcut::kMaxTitle + 1];
    title = MakeTitleFromUrl(record.startPage.c_str(), made, sizeof made);
  }
  site->SetTitle(title, true);
  site->m_accessLevel = record.accessLevel;
  if (record.icon >= 0) site->SetIconID(record.icon);
  site->m_javaAllowed = record.javaAllowed;
  site->m_scriptsAllowed = record.scriptsAllowed;
  site->m_formsAllowed = record.formsAllowed;
  // The scope counts only as a directory of the start page; any other leaves the start page's.
  site->SetUrlDirectoryLevel(site->FindUrlDirectoryLevel(record.startPage, record.scope), true);
  return site;
}

}  // namespace

int ImportSiteListFile(CJoyvaleApp& app, const std::string& path) {
  if (path.empty()) return 0;
  CJVShortcutList* items = app.GetDeskItemList();
  if (items == nullptr) return 0;
  const WaitCursor wait;
  int added = 0;
  const std::vector<SiteListRecord> records =
      ReadSiteListFile(path).value_or(std::vector<SiteListRecord>{});
  for (const SiteListRecord& written : records) {
    if (items->CountSites() >= kMaxSites) break;
    const std::optional<SiteListRecord> record = CleanSiteListRecord(written);
    if (!record || IsSiteUrlOnDesk(app, record->startPage)) continue;
    std::unique_ptr<CSite> site = MakeSite(*record);
    if (site->CreateItem({}) && AddNewSite(app, std::move(site))) ++added;
  }
  return added;
}

}  // namespace jv
