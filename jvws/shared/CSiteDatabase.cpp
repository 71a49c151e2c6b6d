#include "CSiteDatabase.h"

#include <algorithm>
#include <filesystem>

#include "CKid.h"
#include "CKidList.h"
#include "DeskStrings.h"
#include "Settings.h"
#include "SettingsFolders.h"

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
  for (uint32_t id : users) {
    if (kids->FindByUserID(static_cast<int>(id)) == nullptr) {
      SitedbDeleteUser(database.GetHandle(), id);
    }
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
