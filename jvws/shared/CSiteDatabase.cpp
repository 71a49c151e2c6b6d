#include "CSiteDatabase.h"

#include <sys/stat.h>

#include <QString>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "CKid.h"
#include "CKidList.h"
#include "CProcessingThread.h"
#include "CSite.h"
#include "DeskItemLookup.h"
#include "DeskStrings.h"
#include "FileOperations.h"
#include "MessageReport.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "SitedbUrl.h"

namespace {

// The ids of the database's users; false when they cannot be read.
bool ReadUsers(SitedbHandle database, std::vector<uint32_t>* users) {
  uint32_t* ids = nullptr;
  uint32_t count = 0;
  if (SitedbGetUserList(database, &ids, &count) != SITEDB_DONE) return false;
  users->assign(ids, ids + count);
  SitedbFreeUserList(ids);
  return true;
}

// A site a child's user may not visit.
struct Refusal {
  uint32_t user;
  CSite* site;
};

// The sites each user may not visit, of those the database holds a record of.
std::vector<Refusal> ReadRefusals(SitedbHandle database, const std::map<CKid*, uint32_t>& users,
                                  const std::vector<CSite*>& sites) {
  std::vector<Refusal> refused;
  for (const auto& [kid, user] : users) {
    for (CSite* site : sites) {
      int allowed = 1;
      if (site->m_recordId > 0 &&
          SitedbIsSiteAllowedForUser(database, user, static_cast<uint32_t>(site->m_recordId),
                                     &allowed) == SITEDB_DONE &&
          !allowed) {
        refused.push_back({user, site});
      }
    }
  }
  return refused;
}

// Users a new database hands out beyond this many ids are not made just to reach a wanted id.
constexpr uint32_t kMostIdsReached = 1000;

// Makes the users of `wanted` in a new database, each under its own id: the database gives
// out the lowest free id, so the ids below a wanted one are taken in turn and given back. The
// ids made.
std::set<uint32_t> CreateUsersWithIds(SitedbHandle database, const std::set<uint32_t>& wanted) {
  std::set<uint32_t> made;
  std::vector<uint32_t> passed;
  for (uint32_t id : wanted) {
    if (id > kMostIdsReached) break;
    uint32_t next = 0;
    bool created = false;
    while ((created = SitedbCreateUser(database, &next) == SITEDB_DONE) && next < id) {
      passed.push_back(next);
    }
    if (!created) break;
    if (next != id) {
      passed.push_back(next);
      break;
    }
    made.insert(id);
  }
  for (uint32_t id : passed) SitedbDeleteUser(database, id);
  return made;
}

// Whether a desk site is the site of a record's address, compared as the database compares
// addresses: a site whose address differs in the host's letter case keeps its record.
bool HasSiteOf(const jv::DeskItemLookup& items, const std::string& url) {
  const std::vector<CSite*> sites = items.GetSites();
  return std::any_of(sites.begin(), sites.end(), [&url](const CSite* site) {
    return !url.empty() && SitedbCompareUrl(site->GetUrl().c_str(), url.c_str()) == 0;
  });
}

}  // namespace

CSiteDatabase::~CSiteDatabase() {
  if (!IsOpen()) return;
  SitedbSetActiveUser(m_handle, kSiteUserNone);
  Close();
}

void CSiteDatabase::Open() {
  if (IsOpen()) return;
  m_name = jv::DeskString(jv::IDS_DATABASE_NAME);
  const std::string pathName = jv::DeskString(jv::IDS_PROXY_DATABASE_PATH);
  jv::ReadSettingString("", pathName, &m_folder, "");
  if (m_folder.empty()) {
    m_folder = jv::GetChildrenFolder() + jv::DeskString(jv::IDS_BASE_LIST_FOLDER) + "/" + m_name;
    jv::WriteSettingString("", pathName, m_folder);
  }
  SitedbSetDatabasePath(m_folder.c_str());
  m_handle = SitedbOpenDatabase(m_name.c_str());
  if (IsOpen()) return;
  std::error_code error;
  std::filesystem::create_directories(m_folder, error);
  m_handle = SitedbCreateDatabase(m_name.c_str());
  if (IsOpen()) SitedbSetActiveUser(m_handle, kSiteUserNone);
}

void CSiteDatabase::Close() {
  SitedbCloseDatabase(m_handle);
  m_handle = SITEDB_INVALID_HANDLE;
}

CSiteDatabase& TheSiteDatabase() {
  static CSiteDatabase database;
  return database;
}

int CreateSiteDatabaseUser() {
  CSiteDatabase& database = TheSiteDatabase();
  database.Open();
  uint32_t id = kSiteUserNone;
  if (!database.IsOpen() || SitedbCreateUser(database.GetHandle(), &id) != SITEDB_DONE) {
    return kSiteUserNone;
  }
  return static_cast<int>(id);
}

void DeleteSiteDatabaseUser(int id) {
  CSiteDatabase& database = TheSiteDatabase();
  database.Open();
  SitedbDeleteUser(database.GetHandle(), static_cast<uint32_t>(id));
}

void EnsureKidDatabaseUser(CKid* kid) {
  const CSiteDatabase& database = TheSiteDatabase();
  std::vector<uint32_t> users;
  if (kid == nullptr || !database.IsOpen() || !ReadUsers(database.GetHandle(), &users)) return;
  if (kid->m_userId != -1 &&
      std::find(users.begin(), users.end(), static_cast<uint32_t>(kid->m_userId)) != users.end()) {
    return;
  }
  kid->m_userId = CreateSiteDatabaseUser();
  kid->Save();
}

void PurgeSiteDatabaseUsers(const CKidList* kids) {
  const CSiteDatabase& database = TheSiteDatabase();
  std::vector<uint32_t> users;
  if (kids == nullptr || !database.IsOpen() || !ReadUsers(database.GetHandle(), &users)) return;
  // The list's records are not loaded: a child holds the user its kid.ini names too.
  std::set<int> held;
  for (const CKid* kid : kids->Kids()) {
    held.insert(kid->m_userId);
    held.insert(kid->ReadUserId());
  }
  for (uint32_t id : users) {
    if (!held.contains(static_cast<int>(id))) SitedbDeleteUser(database.GetHandle(), id);
  }
}

void AllowSiteRecordForKid(const CKid* kid, uint32_t record, bool allow) {
  const CSiteDatabase& database = TheSiteDatabase();
  if (kid == nullptr || record == 0 || !database.IsOpen()) return;
  SitedbAllowSiteForUser(database.GetHandle(), static_cast<uint32_t>(kid->m_userId), record,
                         allow ? 1 : 0);
}

void SetActiveSiteDatabaseUser(int id) {
  CSiteDatabase& database = TheSiteDatabase();
  database.Open();
  SitedbSetActiveUser(database.GetHandle(), static_cast<uint32_t>(id));
}

void SetSiteDatabaseUnfiltered() {
  SetActiveSiteDatabaseUser(kSiteUserUnfiltered);
}

void ClearSiteDatabaseUser() {
  SetActiveSiteDatabaseUser(kSiteUserNone);
}

int CSiteDatabase::AddSite(CSite* site, bool messages) {
  Open();
  if (site == nullptr) return SITEDB_DONE;
  const SiteData data = site->GetSiteData();
  uint32_t record = 0;
  const int code = SitedbAddSite(m_handle, site->GetUrl().c_str(), &data, &record);
  if (code == SITEDB_DONE) {
    site->m_recordId = static_cast<int>(record);
    SitedbSetSiteData(m_handle, record, &data);
    site->WriteSettingsFile();
    return SITEDB_DONE;
  }
  if (code == SITEDB_STRINGS_DAMAGED) {
    // An add inside a rebuild reports the damage and leaves it to that rebuild.
    if (!m_rebuilding) Rebuild(m_kids, jv::GetDeskItemLookup());
    return code;
  }
  if (messages) {
    switch (code) {
      case SITEDB_ALREADY_THERE:
        jv::ReportMessage(jv::DeskString(jv::IDS_SITE_ALREADY_ADDED));
        break;
      case SITEDB_SCHEME_NOT_STORED:
        jv::ReportMessage(jv::DeskString(jv::IDS_SCHEME_NOT_SUPPORTED));
        break;
      case SITEDB_NOT_A_URL:
        jv::ReportMessage(jv::DeskString(jv::IDS_INVALID_URL));
        break;
      default:
        jv::ReportMessage(jv::DeskString(jv::IDS_SITE_ADD_FAILED));
        break;
    }
  }
  return code;
}

void CSiteDatabase::DeleteSite(CSite* site) {
  Open();
  // Record id 0 is no record: nothing to delete, and nothing damaged.
  if (site == nullptr || !IsOpen() || site->m_recordId <= 0) return;
  if (SitedbDeleteSite(m_handle, static_cast<uint32_t>(site->m_recordId)) == SITEDB_DONE) {
    site->m_recordId = 0;
    return;
  }
  Rebuild(m_kids, jv::GetDeskItemLookup());
  if (m_retryCount == 0) {
    m_retryCount = 1;
    DeleteSite(site);
    m_retryCount = 0;
  }
}

bool CSiteDatabase::SyncAllSites(const jv::DeskItemLookup* items) {
  Open();
  if (items == nullptr) return false;
  for (CSite* site : items->GetSites()) {
    if (SyncSite(site)) return true;
  }
  return false;
}

bool CSiteDatabase::SyncSite(CSite* site) {
  Open();
  if (site == nullptr || !IsOpen()) return false;
  uint32_t record = 0;
  SiteData stored{};
  if (SitedbFindSite(m_handle, site->GetUrl().c_str(), &record, &stored) != SITEDB_DONE) {
    const int code = AddSite(site, false);
    if (code == SITEDB_STRINGS_DAMAGED) return true;
    if (code == SITEDB_DONE) UpdateSiteData(site);
    return false;
  }
  if (site->m_recordId == 0) return false;
  if (site->m_recordId != static_cast<int>(record)) {
    site->m_recordId = static_cast<int>(record);
    site->WriteSettingsFile();
  }
  UpdateSiteData(site);
  return false;
}

void CSiteDatabase::UpdateSiteData(CSite* site) {
  Open();
  if (site == nullptr) return;
  uint32_t record = 0;
  SiteData stored{};
  if (SitedbFindSite(m_handle, site->GetUrl().c_str(), &record, &stored) != SITEDB_DONE) return;
  const SiteData wanted = site->GetSiteData();
  if (stored.urlLevel != wanted.urlLevel || stored.accessCode != wanted.accessCode ||
      stored.formsBlocked != wanted.formsBlocked ||
      stored.scriptsBlocked != wanted.scriptsBlocked || stored.javaBlocked != wanted.javaBlocked) {
    SitedbSetSiteData(m_handle, record, &wanted);
  }
}

void CSiteDatabase::Synchronize(CKidList* kids, const jv::DeskItemLookup* items) {
  Open();
  // Without the desk's list, or with an empty one (which may be one that did not read), every
  // record would look like one no site has.
  if (!IsOpen() || items == nullptr || items->IsEmpty() || SyncAllSites(items)) return;
  // Every record is met once; more visits than records (plus those deleted on the way) mean
  // the records' chain runs in a circle.
  const uint32_t records = SitedbGetSiteCount(m_handle);
  uint32_t visits = 0;
  uint32_t deleted = 0;
  bool restart = true;
  while (restart) {
    restart = false;
    SiteData data{};
    uint32_t record = 0;
    const SitedbFindHandle search = SitedbFindFirst(m_handle, &data, &record);
    if (search == SITEDB_INVALID_FIND_HANDLE) break;
    const uint32_t first = record;
    while (true) {
      if (visits > records + deleted) {
        SitedbFindClose(search);
        Rebuild(kids, items);
        return;
      }
      ++visits;
      if (!HasSiteOf(*items, GetSiteUrl(record))) {
        SitedbFindClose(search);
        SitedbDeleteSite(m_handle, record);
        ++deleted;
        restart = true;
        break;
      }
      const uint32_t last = record;
      if (SitedbFindNext(search, &data, &record) != SITEDB_DONE || record == first ||
          record == last) {
        SitedbFindClose(search);
        break;
      }
    }
  }
  if (visits > records + deleted) Rebuild(kids, items);
}

void CSiteDatabase::Rebuild(CKidList* kids, const jv::DeskItemLookup* items) {
  if (m_rebuilding) return;
  m_rebuilding = true;
  Open();  // the folder and name are known from here on
  const std::vector<CSite*> sites = items ? items->GetSites() : std::vector<CSite*>();
  // The records in the list were not loaded: each child's user comes from its kid.ini.
  std::map<CKid*, uint32_t> users;
  if (kids) {
    for (CKid* kid : kids->Kids()) {
      const int id = kid->ReadUserId();
      if (id >= 0 && id < kSiteUserUnfiltered) users[kid] = static_cast<uint32_t>(id);
    }
  }
  // What the adults refused each child, while the old database may still tell it.
  const std::vector<Refusal> refused = ReadRefusals(m_handle, users, sites);
  Close();
  SitedbDeleteDatabase(m_name.c_str());
  jv::RemoveFolder(m_folder);
  struct stat info;
  if (::stat(m_folder.c_str(), &info) == 0) {
    // Files the database does not know keep the folder: the old database stays closed.
    m_rebuilding = false;
    return;
  }
  Open();
  const int children = kids ? static_cast<int>(kids->GetCount()) : 0;
  CProcessingThread* progress = StartProcessingThread(
      0, children + static_cast<int>(sites.size()),
      QString::fromStdString(jv::DeskString(jv::IDS_REPAIRING_SITE_LIST)), false, false);
  int position = 0;
  for (CSite* site : sites) {
    AddSite(site, false);
    progress->GetDialog()->SetPosition(++position);
  }
  if (kids) {
    // Every child keeps its user, so its choices come back under it; only a child without one
    // (or whose id the table cannot give again) gets a new user.
    std::set<uint32_t> wanted;
    for (const auto& [kid, id] : users) wanted.insert(id);
    const std::set<uint32_t> made = CreateUsersWithIds(m_handle, wanted);
    for (CKid* kid : kids->Kids()) {
      const auto kept = users.find(kid);
      if (kept != users.end() && made.contains(kept->second)) {
        kid->m_userId = static_cast<int>(kept->second);
      } else {
        uint32_t id = kSiteUserNone;
        if (SitedbCreateUser(m_handle, &id) != SITEDB_DONE) id = kSiteUserNone;
        kid->m_userId = static_cast<int>(id);
        // Only the user id: a whole save would write defaults over the child's settings.
        kid->SaveUserId();
      }
      progress->GetDialog()->SetPosition(++position);
    }
    for (const Refusal& refusal : refused) {
      if (!made.contains(refusal.user) || refusal.site->m_recordId <= 0) continue;
      SitedbAllowSiteForUser(m_handle, refusal.user,
                             static_cast<uint32_t>(refusal.site->m_recordId), 0);
    }
  }
  progress->Finish();
  m_rebuilding = false;
}

std::string CSiteDatabase::GetSiteUrl(uint32_t record) const {
  if (!IsOpen()) return {};
  const uint32_t length = SitedbGetSiteUrlLength(m_handle, record);
  if (length == 0) return {};
  std::string url(length, '\0');
  SitedbGetSiteUrl(m_handle, record, url.data(), length);
  url.resize(std::strlen(url.c_str()));
  return url;
}

bool CSiteDatabase::IsValidUrl(const CSite* site) const {
  return site != nullptr && SitedbIsValidUrl(site->GetUrl().c_str()) != 0;
}

int AddSiteToDatabase(CSite* site) {
  return TheSiteDatabase().AddSite(site, true);
}

void DeleteSiteFromDatabase(CSite* site) {
  TheSiteDatabase().DeleteSite(site);
}

void UpdateSiteInDatabase(CSite* site) {
  CSiteDatabase& database = TheSiteDatabase();
  database.Open();
  if (site == nullptr || !database.IsOpen()) return;
  const SiteData data = site->GetSiteData();
  SitedbSetSiteData(database.GetHandle(), static_cast<uint32_t>(site->m_recordId), &data);
}

void GetSiteDataFromDatabase(CSite* site, SiteData* out) {
  CSiteDatabase& database = TheSiteDatabase();
  database.Open();
  if (site == nullptr || out == nullptr) return;
  SitedbGetSiteData(database.GetHandle(), static_cast<uint32_t>(site->m_recordId), out);
}

void SyncSiteDatabase(CKidList* kids, const jv::DeskItemLookup* items) {
  TheSiteDatabase().Synchronize(kids, items);
}

bool IsValidSiteUrl(const CSite* site) {
  return TheSiteDatabase().IsValidUrl(site);
}

void AllowSiteForKid(const CKid* kid, const CSite* site, bool allow) {
  if (site != nullptr) AllowSiteRecordForKid(kid, static_cast<uint32_t>(site->m_recordId), allow);
}
