// One child of the family: names, password, options, the web time of the day, picture,
// greeting, the child's folder under the children folder (kid.ini, KidIcon.bmp, the hidden
// items' markers, the preferences) and the child's user in the site database.
#pragma once

#include <QDate>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CDocList.h"
#include "CObject.h"
#include "JvwsSharedExport.h"

class CImage;
namespace jv {
class ResourceLibrary;
}

class JVWSSHARED_EXPORT CKid : public CObject {
 public:
  // Names longer than this many characters are cut.
  static constexpr int kMaxNameLength = 12;
  static constexpr int kDefaultWebTime = 2700;

  // A child read from its folder `folderName` (names cut, with a message, and the folder
  // moved along), or, with null, a child the adults are about to enter.
  explicit CKid(const char* folderName);
  ~CKid() override;
  CKid(const CKid&) = delete;
  CKid& operator=(const CKid&) = delete;

  const CRuntimeClass* GetRuntimeClass() const override;

  // Reads kid.ini, refreshes the hidden items, makes sure of the child's site-database user
  // and makes that user the active one.
  void Load();
  // Writes kid.ini, first moving the folder when the names changed (never onto an existing
  // folder) or making it for a new child. False when the folder could not be made or moved
  // (the record then keeps its old names and folder and the adult is told), or when a key
  // could not be written.
  bool Save();
  // The site-database user as kid.ini holds it (-1 when none), and its writing alone: a
  // rebuild of the database works on records that are not loaded.
  int ReadUserId() const;
  void SaveUserId();
  // Makes the guest's folder, picture and kid.ini.
  void InitGuest();
  void LoadDefaults();

  void SplitFolderName();
  // The folder name the names give: NFC, without trailing dots and blanks; empty when they
  // give no usable folder name.
  std::string GetFolderName() const;
  std::string GetFullName() const;
  void CreateFolders();
  void CreateExcludedFolder();
  // The hidden-items folder: one marker file per desk item hidden from the child.
  std::string GetExcludedFolder() const;

  // Seconds of web time left today, never below 0; a new day starts from zero used.
  int GetRemainingWebTime();

  CImage* GetImage();
  CImage* GetTileImage();
  // The children's stock pictures in the icon editor's library (JVIcnEdt.dll): the first
  // picture's id and their count; false when the library has no record of them.
  static bool GetStockPictures(const jv::ResourceLibrary& library, int* firstId, int* count);
  void FreeImage();
  void SavePictureFile();
  std::string GetWelcomeSoundPath() const;

  // The excluded-items string, split at its hyphens into the hidden names.
  void SetExcludedItems(const std::string& text);
  // The hidden names as they are (a name may hold a hyphen), and the string made of them.
  void SetExcludedItemNames(const std::vector<std::string>& names);
  std::string RefreshExcludedItems();
  const std::string& GetExcludedItems() const { return m_excludedItems; }
  // The hidden items' file names, in the order of the string.
  const std::vector<std::string>& GetExcludedItemNames() const { return m_excludedNames; }

  void CopyPrefsToWorkFolder(const std::string& folderName, int slot);
  void SavePrefsFromWorkFolder(const std::string& folderName, int slot);

  int GetAccessoryState(int accessory) const;
  void SetAccessoryState(int accessory, int state);
  std::string GetAccessoryPath(int accessory) const;
  void SetAccessoryPath(int accessory, const std::string& text);
  int GetAccessoryValue(int accessory, const std::string& key, int def) const;
  void SetAccessoryValue(int accessory, const std::string& key, int value);

  // Whether `name` may name a child's folder: not empty, not "." or "..", no '/'.
  static bool IsValidFolderName(const std::string& name);
  // Today as the record keeps dates (MM/dd/yy).
  static std::string TodayText();
  // The clock of the web time (tests set one; null restores the system's).
  static void SetClock(std::function<QDate()> today);

  std::string m_firstName;
  std::string m_lastName;
  bool m_loadGuard = false;
  int m_passwordEnabled = 0;
  int m_printingAllowed = 1;
  std::string m_password;  // stored form
  int m_limitWebTime = 0;
  int m_dailyWebTime = kDefaultWebTime;
  int m_webTimeUsed = 0;
  std::string m_date = "00/00/00";
  int m_scanningEnabled = 0;
  int m_scanSpeed = 0;
  int m_autoScan = 0;
  int m_multiApp = 0;
  int m_iconId = -1;
  std::string m_pictureFile;
  std::string m_folderName;
  int m_standardWelcome = 1;
  std::string m_welcomePath;
  CDocList m_docList;
  int m_desk = 1;
  std::string m_folderPath;
  int m_userId = -1;
  int m_launchState = 1;
  // The child's number in the work folder (kidnames.inf, jv<n>) while one is prepared; 0
  // when none. Kept with the child, since the list may lose a child (the guest) meanwhile.
  int m_workSlot = 0;

 private:
  std::string FolderFile(uint32_t nameId) const;
  bool MoveFolderTo(const std::string& newName);
  void ReadFolderName(const std::string& folderName);

  std::string m_excludedItems;
  std::vector<std::string> m_excludedNames;
  std::unique_ptr<CImage> m_image;
  std::unique_ptr<CImage> m_tileImage;
};
