/*
 * Holds one desk item in memory, mirrors it in files named after m_itemName, and works out which
 * program opens its target. The name selects the settings file, so it must be set before settings
 * are read or written, and changing it renames nothing on disk. GetImage builds the picture on
 * demand and keeps it until DropPicture, which SetPicture and SetDefaults call. GetCommandLine
 * follows a shortcut to its target and, for a document, on to the application registered for it.
 */
#include "CJVShortcut.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "AsciiCase.h"
#include "CImage.h"
#include "CShellLinkObject.h"
#include "DeskStrings.h"
#include "DesktopEntry.h"
#include "ExecLine.h"
#include "FileAssociation.h"
#include "FileNames.h"
#include "IconFinder.h"
#include "IniSettings.h"
#include "RasterDC.h"
#include "SettingsFolders.h"
#include "ShortcutNames.h"
#include "SystemFolders.h"

namespace fs = std::filesystem;

namespace {

const jv::ResourceModule kDeskModule = QStringLiteral("Joyvale");
constexpr int kIconSize = 32;

// A file that exists but cannot be opened for reading counts as absent.
bool CanRead(const std::string& path) {
  return std::ifstream(path).good();
}

// The theme's icon of that name; a null icon when the theme has none.
QIcon ThemeIcon(const std::string& name) {
  const fs::path file = jv::IconFinder().find(name, kIconSize);
  return file.empty() ? QIcon() : QIcon(QString::fromStdString(file.string()));
}

// Picture `index` of a picture file; a null icon when it has none. The first one is taken
// as an icon of every size the file has (a drawing is drawn at the size asked).
QIcon PictureIcon(const std::string& path, int index) {
  // The error_code overload makes an unreadable or missing path give a null icon instead of an
  // exception.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || jv::IsProgramFile(path)) return {};
  const QString file = QString::fromStdString(path);
  if (index <= 0) {
    const QIcon icon(file);
    // An icon may list no sizes and still be drawable, so it is rejected only when a trial at 32
    // pixels is empty too.
    return icon.availableSizes().isEmpty() && icon.pixmap(kIconSize).isNull() ? QIcon() : icon;
  }
  QImageReader reader(file);
  if (!reader.jumpToImage(index)) return {};
  const QImage picture = reader.read();
  return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

// Cuts at the last dot only: "a.b.exe" gives "a.b".
std::string StemOf(const std::string& path) {
  const std::string name = jv::GetFileNamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Prefix() {
  return jv::DeskString(jv::IDS_SHORTCUT_PREFIX);
}
// Searching backwards from position 0 can match only at the start of the name.
bool HasPrefix(const std::string& name) {
  return name.rfind(Prefix(), 0) == 0;
}

std::string ItemFolder(const std::string& folder) {
  return folder.empty() ? jv::GetBaseListFolder() : folder;
}

}  // namespace

const CRuntimeClass CJVShortcut::classCJVShortcut = {"CJVShortcut", CRuntimeClass::kNotSerializable,
                                                     nullptr};

CJVShortcut::CJVShortcut() {
  // During construction this virtual call runs this class's version, even for a derived object.
  SetDefaults();
}
CJVShortcut::~CJVShortcut() = default;

const CRuntimeClass* CJVShortcut::GetRuntimeClass() const {
  return &classCJVShortcut;
}

bool CJVShortcut::IsSameFile(const std::string& path) const {
  return jv::equalsIgnoringAsciiCase(jv::GetFileNamePart(GetExecutablePath()),
                                     jv::GetFileNamePart(path));
}

// An m_iconId of -1 means that m_iconPath decides: a ".bmp" is loaded directly, and anything else
// goes through the virtual ExtractItemIcon. Ids 0 to 149 select desk pictures 1800 to 1949. The
// returned pointer belongs to the item and dies with the next DropPicture.
CImage* CJVShortcut::GetImage() {
  if (m_picture && m_picture->IsLoaded()) return m_picture.get();
  m_picture = std::make_unique<CImage>();
  if (m_iconId == -1) {
    const std::string extension = jv::GetFileExtension(m_iconPath);
    if (!jv::equalsIgnoringAsciiCase(extension, ".bmp")) {
      const QIcon icon = ExtractItemIcon();
      if (!icon.isNull()) m_picture->Create(icon, jv::PALETTEINDEX(CImage::kTransparentIndex));
    } else {
      m_picture->Create(QString::fromStdString(m_iconPath), jv::ResourceModule());
    }
  } else if (m_iconId >= 0 && m_iconId < kPictureCount) {
    m_picture->Create(kFirstPicture + m_iconId, kDeskModule);
  }
  if (!m_picture->IsLoaded()) {
    // The fallback replaces m_iconId itself, so a later WriteSettingsFile stores the default id.
    m_iconId = GetDefaultIconID();
    if (m_iconId >= 0 && m_iconId < kPictureCount) {
      m_picture->Create(kFirstPicture + m_iconId, kDeskModule);
    }
  }
  if (!m_picture->IsLoaded()) {
    // Nothing is kept after a failure, so the next call tries again from the start.
    m_picture.reset();
    return nullptr;
  }
  m_picture->Mask();
  return m_picture.get();
}

// The base class ignores the file icon that SetPicture passes on; an override decides what to
// store.
void CJVShortcut::SetIconFile(const std::string&, int) {}

QIcon CJVShortcut::ExtractItemIcon() {
  return {};
}

// A location that does not start with '/' is taken as a theme name. A Desktop Entry is followed
// one step only: the icon it names is never opened as another entry, so entries cannot lead round
// in a circle.
QIcon CJVShortcut::IconAt(const std::string& location, int index) {
  if (location.empty()) return {};
  if (location.front() != '/') return ThemeIcon(location);
  if (!jv::EndsWithIgnoringCase(location, ".desktop")) return PictureIcon(location, index);
  const std::optional<jv::DesktopEntry> entry = jv::DesktopEntry::load(location);
  if (!entry || entry->icon().empty()) return {};
  const std::string& icon = entry->icon();
  return icon.front() == '/' ? PictureIcon(icon, 0) : ThemeIcon(icon);
}

void CJVShortcut::WriteOrder() {
  jv::WriteItemIniInt(m_itemName, "Order", m_order);
}

std::string CJVShortcut::GetExecutablePath() const {
  std::string exe, args;
  GetCommandLine(m_fullPath, exe, args);
  return exe;
}

std::string CJVShortcut::GetWorkingDir() const {
  if (!m_workingDir.empty()) return m_workingDir;
  std::string documents;
  if (jv::GetSpecialFolderPath(jv::CSIDL_PERSONAL, &documents)) return documents;
  return fs::path(m_fullPath).parent_path().string();
}

// The prefix is never doubled: with prefix P, the names "A" and "PA" both give "PA" when
// `prefixed` is true. When it is false the name is used as it stands, including any prefix it
// already has.
std::string CJVShortcut::ShortcutPath(const std::string& folder, bool prefixed) const {
  const std::string prefix = prefixed && !HasPrefix(m_itemName) ? Prefix() : std::string();
  return ItemFolder(folder) + "/" + prefix + m_itemName + "." + m_extension;
}

void CJVShortcut::CreateFiles(const std::string& folder, const std::string& target) {
  const std::string prefixed = ShortcutPath(folder, true);
  const std::string plain = ShortcutPath(folder, false);
  // Either spelling counts as existing, and the item then keeps its name unchanged.
  if (CanRead(prefixed) || CanRead(plain)) return;
  // The item takes the prefix into its name, so that the unprefixed form of ShortcutPath leads to
  // the file created next.
  if (!HasPrefix(m_itemName)) SetName(Prefix() + m_itemName);
  jv::CShellLinkObject::CreateShortcut(target, prefixed, Prefix());
}

// Missing files are no error, as the results in ec are ignored. A bitmap copied by SetPicture
// stays; ClearIcon removes that.
void CJVShortcut::DeleteFiles(const std::string& folder) {
  std::error_code ec;
  fs::remove(ShortcutPath(folder, false), ec);
  fs::remove(ItemFolder(folder) + "/" + m_itemName + ".ini", ec);
}

// Only looks for a free path and creates nothing, so the name is not reserved. If "Jeu" is taken,
// "Jeu (2)" is tried, then "Jeu (3)": m_itemName stays unchanged during the loop, so the suffixes
// do not pile up. The returned path has the prefix, but the item's name gains only the number.
std::string CJVShortcut::MakeUniqueName(const std::string& folder) {
  SetName(m_itemName);
  const std::string base = ItemFolder(folder) + "/" + (HasPrefix(m_itemName) ? "" : Prefix());
  std::string suffix;
  std::string candidate = base + m_itemName + "." + m_extension;
  for (int n = 2; CanRead(candidate); ++n) {
    suffix = " (" + std::to_string(n) + ")";
    candidate = base + m_itemName + suffix + "." + m_extension;
  }
  SetName(m_itemName + suffix);
  return candidate;
}

void CJVShortcut::SetName(const std::string& name) {
  m_itemName = CleanName(name);
}

std::string CJVShortcut::CleanName(std::string name) {
  const std::string forbidden = jv::DeskString(jv::IDS_NAME_FORBIDDEN_CHARACTERS);
  for (char& c : name) {
    if (forbidden.find(c) != std::string::npos) c = ' ';
  }
  return name;
}

// Here a missing "IconID" or "Order" is read with default 0, unlike the -1 that SetDefaults gives.
// IsSettingsRead turns true even when no settings file exists.
void CJVShortcut::ReadSettingsFile() {
  std::string title;
  jv::ReadItemIniString(m_itemName, "TitleOnJoyvale", &title, "");
  SetTitle(title, true);
  jv::ReadItemIniString(m_itemName, "FullPath", &m_fullPath, "");
  jv::ReadItemIniString(m_itemName, "WorkDir", &m_workingDir, "");
  jv::ReadItemIniString(m_itemName, "Arguments", &m_arguments, "");
  jv::ReadItemIniString(m_itemName, "VolumeName", &m_volumeName, "");
  int volumeId = 0;
  jv::ReadItemIniInt(m_itemName, "VolumeID", &volumeId, 0);
  // The id passes through a signed int with its bits intact: 0xFFFFFFFF is written as -1 and read
  // back as 0xFFFFFFFF.
  m_volumeId = static_cast<uint32_t>(volumeId);
  jv::ReadItemIniInt(m_itemName, "IconID", &m_iconId, 0);
  jv::ReadItemIniString(m_itemName, "IconPath", &m_iconPath, "");
  jv::ReadItemIniInt(m_itemName, "Order", &m_order, 0);
  m_settingsRead = true;
}

void CJVShortcut::WriteSettingsFile() {
  // A title set earlier without cutting is shortened here, in memory as well as in the file.
  SetTitle(m_title, true);
  jv::WriteItemIniString(m_itemName, "TitleOnJoyvale", m_title);
  jv::WriteItemIniString(m_itemName, "FullPath", m_fullPath);
  jv::WriteItemIniString(m_itemName, "WorkDir", m_workingDir);
  // The reader takes the quotes off, so blanks at either end survive.
  jv::WriteItemIniString(m_itemName, "Arguments", "\"" + m_arguments + "\"");
  jv::WriteItemIniString(m_itemName, "VolumeName", m_volumeName);
  jv::WriteItemIniInt(m_itemName, "VolumeID", static_cast<int>(m_volumeId));
  jv::WriteItemIniInt(m_itemName, "IconID", m_iconId);
  jv::WriteItemIniString(m_itemName, "IconPath", m_iconPath);
  jv::WriteItemIniInt(m_itemName, "Order", m_order);
}

void CJVShortcut::SetPicture(const CImage* picture) {
  if (!picture) return;
  if (picture->IsFromResource()) {
    // The source of a resource picture is its number, so picture 1805 is stored as id 5.
    m_iconId = picture->GetSource().toInt() - kFirstPicture;
    m_iconPath.clear();
  } else if (picture->GetSource().endsWith(QStringLiteral("BMP"), Qt::CaseInsensitive)) {
    // Sends GetImage to m_iconPath. The copy is named after the item, so the name must be set by
    // now.
    m_iconId = -1;
    const std::string file = jv::GetBaseListFolder() + "/" + m_itemName + ".bmp";
    const_cast<CImage*>(picture)->SaveFile(QString::fromStdString(file));
    m_iconPath = file;
  } else {
    SetIconFile(picture->GetSource().toStdString(), picture->GetIconIndex());
  }
  // This comes last because `picture` may be the item's own image from GetImage, which is
  // destroyed here.
  DropPicture();
}

void CJVShortcut::DropPicture() {
  m_picture.reset();
}

std::string CJVShortcut::GetBaseListPath() const {
  return ShortcutPath({}, false);
}

// With -1 and an empty path, a newly built picture comes from ExtractItemIcon or, failing that,
// the default id.
void CJVShortcut::ClearIcon() {
  m_iconId = -1;
  m_iconPath.clear();
  std::error_code ec;
  fs::remove(jv::GetBaseListFolder() + "/" + m_itemName + ".bmp", ec);
}

void CJVShortcut::SetDefaults() {
  m_settingsRead = false;
  m_shown = false;
  m_ownerData = 0;
  m_order = -1;
  m_fileName.clear();
  m_itemName.clear();
  m_title.clear();
  m_workingDir.clear();
  m_fullPath.clear();
  m_arguments.clear();
  m_extension = jv::DeskString(jv::IDS_ITEM_EXTENSION);
  m_volumeName.clear();
  m_volumeId = 0;
  m_iconId = -1;
  m_iconPath.clear();
  DropPicture();
}

// `other` must be a different object, since SetDefaults clears the fields before they are read.
// The extension returns to its default, the settings count as unread and the picture is built
// anew. Only the path of a bitmap is copied, so both items then refer to one file.
void CJVShortcut::CopyFrom(const CJVShortcut& other) {
  SetDefaults();
  m_shown = other.m_shown;
  m_ownerData = other.m_ownerData;
  m_fileName = other.m_fileName;
  m_itemName = other.m_itemName;
  SetTitle(other.m_title, true);
  m_workingDir = other.m_workingDir;
  m_fullPath = other.m_fullPath;
  m_arguments = other.m_arguments;
  m_volumeName = other.m_volumeName;
  m_volumeId = other.m_volumeId;
  m_iconId = other.m_iconId;
  m_iconPath = other.m_iconPath;
  m_order = other.m_order;
}

bool CJVShortcut::HasSettingsFile() const {
  return CanRead(jv::GetBaseListFolder() + "/" + m_itemName + ".ini");
}

bool CJVShortcut::StripNumberPrefix(const std::string& prefix, const char* suffix,
                                    std::string& buffer) {
  // With both parts empty there is nothing to strip, and the loop below might never end.
  if (prefix.empty() && (!suffix || !*suffix)) return false;
  bool stripped = false;
  while (jv::StripNumberedPrefix(buffer, prefix, suffix ? suffix : "")) stripped = true;
  return stripped;
}

// Tries in turn: a program file as itself, the program a shortcut names, the application for the
// target's type, the handler for ".url" files, and finally the target itself as `exe`.
void CJVShortcut::GetCommandLine(const std::string& path, std::string& exe, std::string& args) {
  std::string target;
  const bool shortcut = jv::IsShortcutFile(path);
  if (shortcut &&
      jv::CShellLinkObject::ReadShortcut(path, nullptr, nullptr, &target, &args) != jv::S_OK) {
    target.clear();
  }
  // A Desktop Entry may be executable itself; it still names its program.
  if (!shortcut && jv::IsProgramFile(path)) {
    // `args` is left untouched on this path, so callers pass it in empty.
    exe = path;
    return;
  }
  // Reached by a plain document and by a shortcut that could not be read; the path itself is then
  // what must be opened.
  if (target.empty()) {
    target = path;
    args.clear();
  } else if (jv::IsProgramFile(target) || target.find('/') == std::string::npos) {
    // A program file, or a bare program name as Desktop Entries give them, found in PATH.
    exe = target;
    return;
  }
  std::vector<std::string> command = jv::FindOpenCommand(target);
  if (command.empty()) {
    std::string urlCommand;
    if (GetUrlCommand(target, urlCommand)) {
      // A command line that cannot be split becomes an empty command and ends in the fallback
      // below.
      command = jv::ExecLine::split(urlCommand,
                                    {.files = {target}, .icon = {}, .name = {}, .location = {}})
                    .value_or(std::vector<std::string>{});
    }
  }
  if (command.empty()) {
    exe = target;
    return;
  }
  // The first word is the program; the remaining words become its arguments.
  exe = command.front();
  command.erase(command.begin());
  // An application whose command has no place for a file is given it last.
  if (!IsExecutable(target, exe) &&
      std::find(command.begin(), command.end(), target) == command.end()) {
    command.push_back(target);
  }
  const std::string opened = jv::ExecLine::join(command);
  // The shortcut's own arguments come first: "-x" and an opened "/d/a.txt" give "-x /d/a.txt". No
  // stray blank appears when either is empty.
  args = args.empty() ? opened : (opened.empty() ? args : args + " " + opened);
}

// "game" matches "Game.exe" but not "game.txt". When both sides have an extension the stems alone
// decide, so "game.txt" matches "game.exe". GetCommandLine uses this to avoid passing a program to
// itself as a file.
bool CJVShortcut::IsExecutable(const std::string& a, const std::string& b) {
  if (!jv::equalsIgnoringAsciiCase(StemOf(a), StemOf(b))) return false;
  const std::string extensionA = jv::GetFileExtension(a);
  const std::string extensionB = jv::GetFileExtension(b);
  if (extensionA.empty() == extensionB.empty()) return true;
  const std::string& extension = extensionA.empty() ? extensionB : extensionA;
  for (const char* program : {".exe", ".pif", ".com", ".bat"}) {
    if (jv::equalsIgnoringAsciiCase(extension, program)) return true;
  }
  return false;
}

// Success is judged by `command` being non-empty, and it is untouched when no handler is found, so
// it must be passed in empty.
bool CJVShortcut::GetUrlCommand(const std::string& path, std::string& command) {
  if (!jv::equalsIgnoringAsciiCase(jv::GetFileExtension(path), ".url")) return false;
  const std::string entryFile = jv::FindDefaultApplication("application/x-mswinurl");
  const std::optional<jv::DesktopEntry> entry =
      entryFile.empty() ? std::nullopt : jv::DesktopEntry::load(entryFile);
  if (entry) command = entry->exec();
  return !command.empty();
}

std::string CJVShortcut::GetExtension(const std::string& path) {
  return jv::GetFileExtension(path);
}

void CJVShortcut::SetTitle(const std::string& title, bool cut) {
  m_title = title;
  if (!cut) return;
  // Characters, never half of one: a pair of UTF-16 halves stays whole or goes.
  const QString text = QString::fromStdString(m_title);
  qsizetype length = std::min<qsizetype>(text.size(), kMaxTitle);
  // With a pair at units 31 and 32, counted from 0, a cut at 32 would split it, so 31 units are
  // kept. An empty title fails the first test, so at(-1) is never reached.
  if (length < text.size() && text.at(length - 1).isHighSurrogate()) --length;
  m_title = text.left(length).toStdString();
}

// Looks under the name as it stands: a file that has the prefix is found only if m_itemName has it
// too.
bool CJVShortcut::HasShortcutFile() const {
  return CanRead(GetBaseListPath());
}
