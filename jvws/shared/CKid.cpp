/*
 * Keeps the record of one child: names, password, limits, pictures, hidden items and accessory
 * settings. The name of the child's folder is the key to everything: the names are split from it
 * and the child's settings file is found through it, so a change of names moves the folder before
 * anything is saved. General defaults are read first, and Load then lays the child's own values
 * over them. Pictures are made on first request and kept until FreeImage. Hidden items exist on
 * disk as marker files, from which the joined text and the name list are rebuilt together.
 */
#include "CKid.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstring>

#include "CImage.h"
#include "CSiteDatabase.h"
#include "DeskItemLookup.h"
#include "DeskStrings.h"
#include "FileOperations.h"
#include "IniSettings.h"
#include "MessageReport.h"
#include "PrivateProfile.h"
#include "ResourceLibrary.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "StoredPassword.h"

namespace {

// kid.ini keys that only the record reads and writes.
constexpr const char* kScanningEnabled = "ScanningEnabled";
constexpr const char* kScanSpeed = "ScanSpeed";
constexpr const char* kAutoScan = "AutoScan";
constexpr const char* kLimitWebTime = "LimitWebTime";
constexpr const char* kWebDisconnect = "WebDisconnect";
constexpr const char* kIconId = "IconID";
constexpr const char* kStandardWelcome = "StandardWelcome";
constexpr const char* kWelcomePath = "WelcomePath";
constexpr const char* kUserId = "UserID";
constexpr const char* kDateSaved = "DateSaved";
constexpr const char* kWebTimeUsed = "WebTimeUsed";
constexpr const char* kAccessoryState = "State";
constexpr const char* kAccessoryPath = "Pathname";

// The icon editor's library and its record of the children's pictures.
constexpr const char* kIconEditorLibrary = "JVIcnEdt.dll";
constexpr const char* kKidIconRecordType = "KIDICONINF";
constexpr const char* kKidIconRecordName = "IDR_KIDICONRES";
// The desk program's guest picture and the selection screen's tile frame.
const jv::ResourceModule kDeskModule = QStringLiteral("Joyvale");
constexpr unsigned kGuestPicture = 1798;
constexpr unsigned kTileFrame = 1071;
constexpr QPoint kTilePictureOffset(55, 12);

// Told to the adult when a child's folder cannot follow a change of names.
constexpr const char* kFolderNotMoved =
    "Erreur Joyvale : le dossier \"%1\" ne peut pas être renommé en \"%2\" ; "
    "les noms de l'enfant restent inchangés.";

// Holds the date source given to SetClock. While it is empty, TodayText uses the system date.
std::function<QDate()>& Clock() {
  static std::function<QDate()> clock;
  return clock;
}

// Counts whole code points, not bytes, so a cut cannot fall inside a UTF-8 sequence and an
// accented letter stored as one code point counts as one.
std::string CutToCharacters(const std::string& text, int count) {
  const QList<uint> units = QString::fromStdString(text).toUcs4();
  if (units.size() <= count) return text;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(units.constData()), count)
      .toStdString();
}

// Replaces the first occurrence only; text without the mark comes back unchanged.
std::string Replace(std::string text, const std::string& mark, const std::string& with) {
  const size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), with);
  return text;
}

std::string FormatMessage(const std::string& format, const std::string& first,
                          const std::string& second) {
  return Replace(Replace(format, "%1", first), "%2", second);
}

// Only a regular file counts, so a folder of that name gives false. stat follows symbolic links.
bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string KidIni(const std::string& folderName) {
  return jv::GetKidIniPath(folderName, true);
}

int ReadKidInt(const std::string& folderName, const std::string& key, int def) {
  // Preset to the default, so a read that leaves it alone still yields a usable value.
  int value = def;
  jv::ReadIniInt(jv::GetKidIniSection(), key, &value, def, KidIni(folderName));
  return value;
}

std::string ReadKidString(const std::string& folderName, const std::string& key,
                          const std::string& def) {
  std::string value;
  jv::ReadIniString(jv::GetKidIniSection(), key, &value, def, KidIni(folderName));
  return value;
}

bool WriteKidInt(const std::string& folderName, const std::string& key, int value) {
  return jv::WriteIniInt(jv::GetKidIniSection(), key, value, KidIni(folderName));
}

// What the icon editor's library says of the children's pictures.
struct KidIconInfo {
  // The three fields mirror the library's record byte for byte, since ReadKidIconInfo copies it
  // raw. Their order and width must not change.
  int32_t count = 0;
  int32_t firstId = 0;
  int32_t defaultIndex = 0;
};

// On failure `info` is left as it was. GetImage relies on this: its count then stays 0, so no icon
// number passes for a stock picture.
bool ReadKidIconInfo(const jv::ResourceLibrary& library, KidIconInfo* info) {
  if (!library.isLoaded()) return false;
  const std::optional<QByteArray> record =
      library.data(QString::fromLatin1(kKidIconRecordType), kKidIconRecordName);
  // A longer record is accepted and its remaining bytes are ignored.
  if (!record || record->size() < static_cast<qsizetype>(sizeof *info)) return false;
  std::memcpy(info, record->constData(), sizeof *info);
  return true;
}

// Copies `picture`'s pixels onto `target` at `at`, clipped (both are on the desk palette).
void CopyPixels(const QImage& picture, QImage* target, QPoint at) {
  for (int y = 0; y < picture.height(); ++y) {
    const int ty = at.y() + y;
    if (ty < 0 || ty >= target->height()) continue;
    for (int x = 0; x < picture.width(); ++x) {
      const int tx = at.x() + x;
      // Palette indexes are copied, not colours, so the pixels keep their look only while both
      // images share one palette.
      if (tx >= 0 && tx < target->width()) target->setPixel(tx, ty, picture.pixelIndex(x, y));
    }
  }
}

std::string PrefsFolder(const std::string& folderName) {
  return jv::GetChildrenFolder() + folderName + "/" + jv::DeskString(jv::IDS_PREFS_FOLDER);
}

// The work folder of slot n: <install path>ad1/jv<n>.
std::string WorkFolder(int slot) {
  return jv::GetInstallPath() + jv::DeskString(jv::IDS_WORK_FOLDER) + "/" +
         jv::DeskString(jv::IDS_WORK_SLOT_PREFIX) + std::to_string(slot);
}

}  // namespace

const CRuntimeClass* CKid::GetRuntimeClass() const {
  static const CRuntimeClass runtimeClass = {"CKid", CRuntimeClass::kNotSerializable, nullptr};
  return &runtimeClass;
}

// A null name gives a blank record with the general defaults and touches no folder. With a name,
// only the names, icon number and picture path are read here; the other settings wait for Load.
CKid::CKid(const char* folderName) {
  LoadDefaults();
  if (folderName == nullptr) return;
  ReadFolderName(folderName);
  m_iconId = ReadKidInt(m_folderName, kIconId, 0);
  const std::string picture = FolderFile(jv::IDS_KID_PICTURE_FILE);
  m_pictureFile = FileExists(picture) ? picture : std::string();
  CreateExcludedFolder();
}

CKid::~CKid() = default;

// Takes the names from the folder and shortens any that exceeds kMaxNameLength. The folder is then
// renamed to match; if that fails, the long names are split out again, so names and folder still
// agree.
void CKid::ReadFolderName(const std::string& folderName) {
  m_folderName = folderName;
  // No slash is added, so the children folder has to come with its own at the end.
  m_folderPath = jv::GetChildrenFolder() + folderName;
  SplitFolderName();
  const std::string first = CutToCharacters(m_firstName, kMaxNameLength);
  const std::string last = CutToCharacters(m_lastName, kMaxNameLength);
  if (first == m_firstName && last == m_lastName) return;
  // Taken before the names are cut, because the message shows both the old and the new form.
  const std::string oldFull = GetFullName();
  m_firstName = first;
  m_lastName = last;
  jv::ReportMessage(FormatMessage(jv::DeskString(jv::IDS_NAME_CUT), oldFull, GetFullName()));
  if (!MoveFolderTo(GetFolderName())) SplitFolderName();
}

// Fills in the settings shared by new children. Where a key is absent, printing is allowed, while
// several programs at once and the password are off.
void CKid::LoadDefaults() {
  const std::string section = jv::DeskString(jv::IDS_DEFAULT_CHILD_SECTION);
  jv::ReadSettingInt(section, jv::DeskString(jv::IDS_MULTI_APP), &m_multiApp, 0);
  jv::ReadSettingInt(section, jv::DeskString(jv::IDS_IS_PRINTING_ALLOWED), &m_printingAllowed, 1);
  jv::ReadSettingInt(section, jv::DeskString(jv::IDS_PASSWORD_ENABLED), &m_passwordEnabled, 0);
  std::string password;
  jv::ReadSettingString(section, jv::DeskString(jv::IDS_PASSWORD), &password, "");
  m_password = jv::ReadStoredPassword(password.c_str());
}

void CKid::SplitFolderName() {
  const std::string separator = jv::DeskString(jv::IDS_NAME_SEPARATOR);
  const size_t at = m_folderName.find(separator);
  // The first separator divides the names; later ones stay in the last name. With none, npos makes
  // substr take the whole text and the last name is empty.
  m_firstName = m_folderName.substr(0, at);
  m_lastName = at == std::string::npos ? std::string() : m_folderName.substr(at + separator.size());
}

// Joins the names the way SplitFolderName divides them. An empty result means that no valid folder
// name can be made, and callers treat it as a refusal.
std::string CKid::GetFolderName() const {
  std::string name = m_firstName;
  if (!m_lastName.empty()) name += jv::DeskString(jv::IDS_NAME_SEPARATOR) + m_lastName;
  // Windows never kept trailing dots and blanks; "Anne." must not become a second "Anne".
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  // In composed form, an "é" entered as one character and one entered as "e" plus a combining
  // accent give the same folder name.
  name = QString::fromStdString(name).normalized(QString::NormalizationForm_C).toStdString();
  return IsValidFolderName(name) ? name : std::string();
}

std::string CKid::GetFullName() const {
  return m_lastName.empty() ? m_firstName : m_firstName + " " + m_lastName;
}

// Refuses whatever would not name an entry directly under the children folder: no text, the two
// dot names, or a path with a slash.
bool CKid::IsValidFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string CKid::FolderFile(uint32_t nameId) const {
  return m_folderPath + "/" + jv::DeskString(nameId);
}

// The folder name must be set before this call, since the path is built from it.
void CKid::CreateFolders() {
  m_folderPath = jv::GetChildrenFolder() + m_folderName;
  jv::CreateFolder(m_folderPath);
  CreateExcludedFolder();
}

void CKid::CreateExcludedFolder() {
  jv::CreateFolder(GetExcludedFolder());
}

std::string CKid::GetExcludedFolder() const {
  return FolderFile(jv::IDS_EXCLUDED_FOLDER);
}

// Moves the child's folder to `newName` under the children folder. Only to a name that no
// file or folder has: never onto another child's folder.
bool CKid::MoveFolderTo(const std::string& newName) {
  const std::string newPath = jv::GetChildrenFolder() + newName;
  // Validity is tested first, so a bad name never reaches the move. Either failure is reported and
  // leaves the members unchanged.
  if (!IsValidFolderName(newName) || !jv::MoveFileTo(m_folderPath, newPath)) {
    jv::ReportMessage(FormatMessage(kFolderNotMoved, m_folderName, newName));
    return false;
  }
  // A picture inside the moved folder gets its new path. The slash in the prefix matters: without
  // it, moving "Anne" would also match a picture under "Annette".
  if (m_pictureFile.rfind(m_folderPath + "/", 0) == 0) {
    m_pictureFile = newPath + m_pictureFile.substr(m_folderPath.size());
  }
  m_folderName = newName;
  m_folderPath = newPath;
  return true;
}

void CKid::Load() {
  // A record without a folder has no settings file to read.
  if (m_folderName.empty() || m_loadGuard) return;
  const std::string& f = m_folderName;
  m_password =
      jv::ReadStoredPassword(ReadKidString(f, jv::DeskString(jv::IDS_PASSWORD), "").c_str());
  // Passing the member as the default lets a missing key keep the value from LoadDefaults. Keys
  // with a fixed default, such as the icon number, fall back to that instead.
  m_passwordEnabled = ReadKidInt(f, jv::DeskString(jv::IDS_PASSWORD_ENABLED), m_passwordEnabled);
  m_scanningEnabled = ReadKidInt(f, kScanningEnabled, m_scanningEnabled);
  m_scanSpeed = ReadKidInt(f, kScanSpeed, m_scanSpeed);
  m_autoScan = ReadKidInt(f, kAutoScan, m_autoScan);
  m_limitWebTime = ReadKidInt(f, kLimitWebTime, m_limitWebTime);
  m_dailyWebTime = ReadKidInt(f, kWebDisconnect, kDefaultWebTime);
  m_multiApp = ReadKidInt(f, jv::DeskString(jv::IDS_MULTI_APP), m_multiApp);
  m_iconId = ReadKidInt(f, kIconId, 0);
  m_standardWelcome = ReadKidInt(f, kStandardWelcome, 1);
  m_welcomePath = ReadKidString(f, kWelcomePath, m_welcomePath);
  m_desk = ReadKidInt(f, jv::DeskString(jv::IDS_DESK), 1);
  m_printingAllowed = ReadKidInt(f, jv::DeskString(jv::IDS_IS_PRINTING_ALLOWED), m_printingAllowed);
  m_userId = ReadKidInt(f, kUserId, -1);
  m_date = TodayText();
  // Time used counts only if it was saved today: 40 stored under yesterday's date loads as 0.
  // m_date must already be set for the comparison.
  m_webTimeUsed = ReadKidString(f, kDateSaved, "") == m_date ? ReadKidInt(f, kWebTimeUsed, 0) : 0;
  SplitFolderName();
  RefreshExcludedItems();
  EnsureKidDatabaseUser(this);
  SavePictureFile();
  SetActiveSiteDatabaseUser(m_userId);
}

// A known child's folder is moved first if the names have changed; a new child gets its folders
// here. The settings are written last, because their file lies under the final folder name.
bool CKid::Save() {
  const std::string newName = GetFolderName();
  if (!m_folderName.empty()) {
    if (newName != m_folderName && !MoveFolderTo(newName)) {
      // Brings back the names that belong to the folder, so the record does not keep names that
      // were refused.
      SplitFolderName();
      return false;
    }
  } else {
    if (newName.empty()) {
      jv::ReportMessage(FormatMessage(kFolderNotMoved, "", GetFullName()));
      return false;
    }
    // Must come before CreateFolders, which builds the path from it.
    m_folderName = newName;
    CreateFolders();
  }
  // A desk left open past midnight must not give yesterday's time to today.
  const std::string today = TodayText();
  // With 45 used and m_date still on yesterday, 0 is written under today's date.
  if (m_date != today) m_webTimeUsed = 0;
  m_date = today;
  // Every key in one replacement of the file: a save that fails changes nothing.
  const std::string section = jv::GetKidIniSection();
  const auto text = [&section](const std::string& key, const std::string& value) {
    return jv::ProfileValue{section, key, value};
  };
  // Numbers are stored as decimal text through the same helper, so all keys land in one section.
  const auto number = [&text](const std::string& key, int value) {
    return text(key, std::to_string(value));
  };
  return jv::writeProfileStrings(
      KidIni(m_folderName),
      {text(jv::DeskString(jv::IDS_PASSWORD), m_password),
       number(jv::DeskString(jv::IDS_PASSWORD_ENABLED), m_passwordEnabled),
       number(kScanningEnabled, m_scanningEnabled), number(kScanSpeed, m_scanSpeed),
       number(kAutoScan, m_autoScan), number(kLimitWebTime, m_limitWebTime),
       number(kWebDisconnect, m_dailyWebTime),
       number(jv::DeskString(jv::IDS_MULTI_APP), m_multiApp), number(kIconId, m_iconId),
       number(kStandardWelcome, m_standardWelcome), text(kWelcomePath, m_welcomePath),
       number(jv::DeskString(jv::IDS_DESK), m_desk),
       number(jv::DeskString(jv::IDS_IS_PRINTING_ALLOWED), m_printingAllowed),
       number(kUserId, m_userId), text(kDateSaved, m_date), number(kWebTimeUsed, m_webTimeUsed)});
}

// Reads the file, not the member, so the result can differ from m_userId until SaveUserId or Save
// has run.
int CKid::ReadUserId() const {
  return m_folderName.empty() ? -1 : ReadKidInt(m_folderName, kUserId, -1);
}

void CKid::SaveUserId() {
  // Writes this one key and leaves the rest of the file alone, unlike Save.
  if (!m_folderName.empty()) WriteKidInt(m_folderName, kUserId, m_userId);
}

void CKid::InitGuest() {
  m_firstName = jv::DeskString(jv::IDS_GUEST_NAME);
  m_lastName.clear();
  m_passwordEnabled = 0;
  m_password.clear();
  // Set from the names at once, so that Save at the end finds nothing to rename and only writes
  // the settings.
  m_folderName = GetFolderName();
  m_iconId = 0;
  m_desk = 1;
  CreateFolders();
  CImage guest(kGuestPicture, kDeskModule);
  // The picture is saved after CreateFolders because its file lies in the guest's folder.
  if (guest.IsLoaded()) {
    m_pictureFile = FolderFile(jv::IDS_KID_PICTURE_FILE);
    guest.SaveFile(QString::fromStdString(m_pictureFile));
  }
  // No stock picture matches -1 in GetImage, so the guest shows the saved file or, without it, the
  // built-in guest picture.
  m_iconId = -1;
  Save();
}

std::string CKid::TodayText() {
  const QDate today = Clock() ? Clock()() : QDate::currentDate();
  // Dates are stored and compared as this text. Another format would make every saved date differ
  // from today and reset the time used.
  return today.toString(QStringLiteral("MM/dd/yy")).toStdString();
}

void CKid::SetClock(std::function<QDate()> today) {
  Clock() = std::move(today);
}

// Starts a new day's count when the date has changed, in memory only; the file follows at the next
// Save. Whether a limit applies at all is not asked here, as m_limitWebTime is not consulted.
int CKid::GetRemainingWebTime() {
  const std::string today = TodayText();
  if (m_date != today) {
    m_date = today;
    m_webTimeUsed = 0;
  }
  // A limit of 60 with 75 used gives 0, not -15.
  return std::max(0, m_dailyWebTime - m_webTimeUsed);
}

// Chooses in this order: the child's own picture file, the stock picture of the icon number, the
// default stock picture, and for the guest the built-in one. The record keeps ownership of the
// result.
CImage* CKid::GetImage() {
  if (m_image) return m_image.get();
  const std::string picture = FolderFile(jv::IDS_KID_PICTURE_FILE);
  m_pictureFile = !m_folderPath.empty() && FileExists(picture) ? picture : std::string();

  // The stock pictures come from the icon editor's library; a library without its record
  // counts as missing, so the child's own picture file is still shown.
  const jv::ResourceLibrary library = jv::ResourceLibrary::load(kIconEditorLibrary);
  KidIconInfo info;
  const bool stock = ReadKidIconInfo(library, &info);
  auto image = std::make_unique<CImage>();
  if (!m_pictureFile.empty()) {
    image->Create(QString::fromStdString(m_pictureFile), jv::ResourceModule());
  } else if (m_iconId >= 0 && m_iconId < info.count) {
    // Stock ids run on from the first: with firstId 2000, icon 3 is resource 2003.
    image->Create(static_cast<unsigned>(info.firstId + m_iconId), library.module());
  } else if (m_firstName != jv::DeskString(jv::IDS_GUEST_NAME)) {
    // The default becomes the child's icon number as well, and a later Save stores it.
    m_iconId = info.defaultIndex;
    if (stock) {
      image->Create(static_cast<unsigned>(info.firstId + info.defaultIndex), library.module());
    }
  } else {
    image->Create(kGuestPicture, kDeskModule);
  }
  // Kept even if nothing could be loaded, so callers have to test IsLoaded, as GetTileImage does.
  m_image = std::move(image);
  return m_image.get();
}

// The outputs are written only on success.
bool CKid::GetStockPictures(const jv::ResourceLibrary& library, int* firstId, int* count) {
  KidIconInfo info;
  if (!ReadKidIconInfo(library, &info)) return false;
  *firstId = info.firstId;
  *count = info.count;
  return true;
}

CImage* CKid::GetTileImage() {
  if (m_tileImage) return m_tileImage.get();
  auto tile = std::make_unique<CImage>(kTileFrame, kDeskModule);
  // Mask runs on the frame alone, before the child's picture is copied in.
  tile->Mask();
  if (CImage* picture = GetImage(); picture && picture->IsLoaded()) {
    // Pixels that would fall outside the frame are dropped; a child without a loaded picture gets
    // the bare frame.
    CopyPixels(picture->Bitmap(), &tile->Bitmap(), kTilePictureOffset);
  }
  m_tileImage = std::move(tile);
  return m_tileImage.get();
}

// Pointers handed out by GetImage and GetTileImage are invalid after this. The tile has to go with
// the picture, as it holds a copy of its pixels.
void CKid::FreeImage() {
  m_image.reset();
  m_tileImage.reset();
}

void CKid::SavePictureFile() {
  if (!m_image || !m_image->IsLoaded()) return;
  if (m_pictureFile.empty() && !m_folderPath.empty()) {
    m_pictureFile = FolderFile(jv::IDS_KID_PICTURE_FILE);
  }
  // A picture file that can be read is never overwritten; the image in memory only fills in for
  // one that is absent or unreadable.
  if (!m_pictureFile.empty() && ::access(m_pictureFile.c_str(), R_OK) != 0) {
    m_image->SaveFile(QString::fromStdString(m_pictureFile));
  }
}

std::string CKid::GetWelcomeSoundPath() const {
  // An empty path tells the caller that the standard welcome is chosen.
  if (m_standardWelcome) return {};
  if (!m_welcomePath.empty()) return m_welcomePath;
  return FolderFile(jv::IDS_WELCOME_FILE);
}

// Keeps the text as given and splits it into names. Empty pieces are skipped: if the separator
// were a semicolon, ";a;b;" would give "a" and "b".
void CKid::SetExcludedItems(const std::string& text) {
  m_excludedItems = text;
  m_excludedNames.clear();
  const std::string separator = jv::DeskString(jv::IDS_EXCLUDED_SEPARATOR);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) m_excludedNames.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
}

void CKid::SetExcludedItemNames(const std::vector<std::string>& names) {
  const std::string separator = jv::DeskString(jv::IDS_EXCLUDED_SEPARATOR);
  // The text starts and ends with a separator, so each name stands between two and can be searched
  // for whole. Without names, a single separator remains.
  m_excludedItems = separator;
  for (const std::string& name : names) m_excludedItems += name + separator;
  m_excludedNames = names;
}

// Rebuilds the hidden items from the marker files. A marker whose item is no longer in a known
// list is deleted; a folder that cannot be opened gives no names.
std::string CKid::RefreshExcludedItems() {
  std::vector<std::string> names;
  const std::string folder = GetExcludedFolder();
  const jv::DeskItemLookup* items = jv::GetDeskItemLookup();
  // With no list (or an empty one, which may be one that did not read) the markers are all
  // the child's hidden items have: none is taken as stale.
  const bool listKnown = items && !items->IsEmpty();
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      uint32_t siteRecord = 0;
      // The first test also guards the pointer: `items` may be null when the list is not known.
      // The record number then stays 0 and no site permission is changed.
      if (!listKnown || items->FindItemByFileName(name, &siteRecord)) {
        names.push_back(name);
        // A hidden site is also barred for the child in the site database.
        if (siteRecord != 0) AllowSiteRecordForKid(this, siteRecord, false);
      } else {
        ::unlink((folder + "/" + name).c_str());
      }
    }
    ::closedir(dir);
  }
  SetExcludedItemNames(names);
  return m_excludedItems;
}

// Copies the child's preferences into the slot's work folder, creating the folders from the parent
// down. Files already in the slot are not cleared first.
void CKid::CopyPrefsToWorkFolder(const std::string& folderName, int slot) {
  const std::string prefs = PrefsFolder(folderName);
  const std::string work = WorkFolder(slot);
  jv::CreateFolder(prefs);
  jv::CreateFolder(jv::GetInstallPath() + jv::DeskString(jv::IDS_WORK_FOLDER));
  jv::CreateFolder(work);
  jv::CopyMatchingFiles(prefs + "/*", work);
}

// The counterpart of CopyPrefsToWorkFolder. Copying back has to precede the deletion, and the
// folder is emptied before it is removed.
void CKid::SavePrefsFromWorkFolder(const std::string& folderName, int slot) {
  const std::string prefs = PrefsFolder(folderName);
  const std::string work = WorkFolder(slot);
  jv::CreateFolder(prefs);
  jv::CopyMatchingFiles(work + "/*", prefs);
  jv::DeleteMatchingFiles(work + "/*");
  jv::RemoveFolder(work);
}

int CKid::GetAccessoryState(int accessory) const {
  // An accessory with no stored state counts as 1.
  int state = 1;
  jv::ReadAccessoryIniInt(m_folderName, accessory, kAccessoryState, &state, 1);
  return state;
}

void CKid::SetAccessoryState(int accessory, int state) {
  jv::WriteAccessoryIniInt(m_folderName, accessory, kAccessoryState, state);
}

std::string CKid::GetAccessoryPath(int accessory) const {
  std::string path;
  jv::ReadAccessoryIniString(m_folderName, accessory, kAccessoryPath, &path, "");
  return path;
}

void CKid::SetAccessoryPath(int accessory, const std::string& text) {
  jv::WriteAccessoryIniString(m_folderName, accessory, kAccessoryPath, text);
}

// The caller names the key and the default; the value lies in the same per-accessory settings as
// the state and the path.
int CKid::GetAccessoryValue(int accessory, const std::string& key, int def) const {
  int value = def;
  jv::ReadAccessoryIniInt(m_folderName, accessory, key, &value, def);
  return value;
}

void CKid::SetAccessoryValue(int accessory, const std::string& key, int value) {
  jv::WriteAccessoryIniInt(m_folderName, accessory, key, value);
}
