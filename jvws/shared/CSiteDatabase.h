// The desk's one way into the site database: a global gateway that opens (or creates) the
// database on first need, keeps one database user per child, sets the active user that the
// web filter applies, and keeps the database in step with the desk's sites.
#pragma once

#include <cstdint>
#include <string>

#include "JvwsSharedExport.h"
#include "Sitedb.h"

class CKid;
class CKidList;
class CSite;
namespace jv {
class DeskItemLookup;
}

// Database users the desk uses besides the children's.
constexpr int kSiteUserNone = 65535;        // every page refused
constexpr int kSiteUserUnfiltered = 65534;  // the adults

class JVWSSHARED_EXPORT CSiteDatabase {
 public:
  CSiteDatabase() = default;
  // Leaves the active user at "none" and closes the database.
  ~CSiteDatabase();
  CSiteDatabase(const CSiteDatabase&) = delete;
  CSiteDatabase& operator=(const CSiteDatabase&) = delete;

  // Opens the database named "Database" in its folder ("Proxy Database Path", written on
  // first use), creating it when it does not open.
  void Open();
  // Closes the database without touching the active user (a rebuild, the tests).
  void Close();
  bool IsOpen() const { return m_handle != SITEDB_INVALID_HANDLE; }
  SitedbHandle GetHandle() const { return m_handle; }
  const std::string& GetFolder() const { return m_folder; }

  // The family a rebuild that an add starts gives new users to; null until the desk has made
  // its child list.
  void SetKidList(CKidList* kids) { m_kids = kids; }

  // Adds the site and writes its record id into its file: 0, or the database's code (with
  // `messages`, told to the adult). Code 10 (damage) rebuilds the database, unless a
  // rebuild is under way.
  int AddSite(CSite* site, bool messages);
  void DeleteSite(CSite* site);
  // Brings each site of `items` in step; true when that rebuilt the database.
  bool SyncAllSites(const jv::DeskItemLookup* items);
  bool SyncSite(CSite* site);
  void UpdateSiteData(CSite* site);
  // The sites of `items` in step, then every record no site has deleted; a walk that meets
  // more records than the database holds is damage and rebuilds it.
  void Synchronize(CKidList* kids, const jv::DeskItemLookup* items);
  // Deletes the database and makes it again from the sites and children: each child keeps its
  // user id and the sites the adults refused it; a child without a user gets a new one.
  void Rebuild(CKidList* kids, const jv::DeskItemLookup* items);
  std::string GetSiteUrl(uint32_t record) const;
  bool IsValidUrl(const CSite* site) const;
  bool IsRebuilding() const { return m_rebuilding; }

 private:
  SitedbHandle m_handle = SITEDB_INVALID_HANDLE;
  std::string m_folder;
  std::string m_name;
  int m_retryCount = 0;
  bool m_rebuilding = false;
  CKidList* m_kids = nullptr;
};

// The gateway of the desk.
JVWSSHARED_EXPORT CSiteDatabase& TheSiteDatabase();

JVWSSHARED_EXPORT int AddSiteToDatabase(CSite* site);
JVWSSHARED_EXPORT void DeleteSiteFromDatabase(CSite* site);
JVWSSHARED_EXPORT void UpdateSiteInDatabase(CSite* site);
JVWSSHARED_EXPORT void GetSiteDataFromDatabase(CSite* site, SiteData* out);
JVWSSHARED_EXPORT void SyncSiteDatabase(CKidList* kids, const jv::DeskItemLookup* items);
JVWSSHARED_EXPORT bool IsValidSiteUrl(const CSite* site);
JVWSSHARED_EXPORT void AllowSiteForKid(const CKid* kid, const CSite* site, bool allow);

// A new user's id, or 65535 when the database is not open or makes none.
JVWSSHARED_EXPORT int CreateSiteDatabaseUser();
JVWSSHARED_EXPORT void DeleteSiteDatabaseUser(int id);
// Gives the child a user when its own is missing from the database (saving the child).
// Nothing while the database is not open or its users cannot be read.
JVWSSHARED_EXPORT void EnsureKidDatabaseUser(CKid* kid);
// Deletes every user that no child of `kids` holds (in memory or in its kid.ini); nothing
// while the database is not open.
JVWSSHARED_EXPORT void PurgeSiteDatabaseUsers(const CKidList* kids);
// Allows or forbids the site of record `record` to the child's user; nothing while the
// database is not open, without a child or record.
JVWSSHARED_EXPORT void AllowSiteRecordForKid(const CKid* kid, uint32_t record, bool allow);
JVWSSHARED_EXPORT void SetActiveSiteDatabaseUser(int id);
// Before the adults open a site.
JVWSSHARED_EXPORT void SetSiteDatabaseUnfiltered();
JVWSSHARED_EXPORT void ClearSiteDatabaseUser();
