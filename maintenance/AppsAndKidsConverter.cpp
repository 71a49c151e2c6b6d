#include "AppsAndKidsConverter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "AsciiCase.h"
#include "AtomicFile.h"
#include "CJVShortcut.h"
#include "DeskStrings.h"
#include "DesktopEntry.h"
#include "FileFunctions.h"
#include "FileNames.h"
#include "LegacyIni.h"
#include "ListKidFolders.h"
#include "OldEditionRemoval.h"
#include "SettingsFolders.h"
#include "ShellLinkReader.h"
#include "UpgradeChecks.h"
#include "WholeFile.h"

namespace fs = std::filesystem;

namespace jv::maint {
namespace {

constexpr const char* kExcludedFolder = "Applications et sites Web exclus";
constexpr const char* kOldIconsFolder = "Old JVHL Icons";
constexpr const char* kOldPicturesFolder = "Old JHVL Bitmaps";
constexpr const char* kBadNameCharacters = "\"%*/:<>?\\|";
// The product's own limits: what no earlier edition's file can make it read beyond.
constexpr int kMostPrograms = 300;
constexpr int kMostChildren = 100;
// Far above any picture or sound of a child or a program.
constexpr size_t kMostCopiedBytes = 64 << 20;

bool IsFile(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Extension(const std::string& path) {
  const std::string name = GetFileNamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

void MakeFolders(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
}

// Whether copies may replace a file of the same name: a child converted before keeps its own.
enum class Existing { kReplaced, kKept };

// A copy that is the old file or the whole new one, whatever happens; a file already there
// stays when it is to be kept.
bool CopyWhole(const std::string& from, const std::string& to,
               Existing existing = Existing::kReplaced) {
  if (existing == Existing::kKept && ::access(to.c_str(), F_OK) == 0) return true;
  std::string bytes;
  return ReadWholeFile(from, kMostCopiedBytes, &bytes) == WholeFile::kRead &&
         WriteFileAtomically(to, bytes);
}

// The highest n of the sections "<prefix><n>" the file holds, at most `declared` and `most`:
// a count read from an old file says how far to look, never further than the file goes.
int LastSection(const LegacyIni& ini, const std::string& prefix, int declared, int most) {
  int last = -1;
  for (const std::string& section : ini.Sections()) {
    if (section.size() <= prefix.size() ||
        !equalsIgnoringAsciiCase(std::string_view(section).substr(0, prefix.size()), prefix)) {
      continue;
    }
    const std::string digits = section.substr(prefix.size());
    if (digits.empty() || digits.size() > 4 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    last = std::max(last, std::stoi(digits));
  }
  return std::min({last, declared, most});
}

// The desk's date form: month/day/year, two digits each.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &local);
  return text;
}

// `CopyOldIcon`: a picture taken from a file ("-1") is copied as <name><extension>.
void CopyOldIcon(const std::string& name, const std::string& file, const std::string& id,
                 const std::string& destination, Existing existing = Existing::kReplaced) {
  if (id != "-1" || !IsFile(file)) return;
  MakeFolders(destination);
  CopyWhole(file, destination + "/" + name + Extension(file), existing);
}

struct CopiedSound {
  std::string id;    // "0": the child's own, "1": the standard sound
  std::string path;  // the copy's path in the child folder, or " "
};

// `CopyOldSound`: an own sound whose file is gone falls back to the standard one. The copy
// goes to `buildFolder`; the path written down is in `childFolder`, where it ends up.
CopiedSound CopyOldSound(const std::string& file, std::string id, const std::string& buildFolder,
                         const std::string& childFolder, Existing existing, ConversionView& view) {
  if (id == "0" && !IsFile(file)) id = "1";
  CopiedSound sound{id, id == "0" ? childFolder + "/" + GetFileNamePart(file) : " "};
  if (id == "0" && !CopyWhole(file, buildFolder + "/" + GetFileNamePart(file), existing)) {
    view.Tell("", "Failed to copy " + file + "\r" + "to " + sound.path);
  }
  return sound;
}

// The desk lists its programs by its own shortcut extension and knows each by its file name
// with the characters it allows in no item name made blanks (CJVShortcut::SetName); a file
// named otherwise would be passed by, or taken for a new program at every start.
std::string ShortcutFileName(const std::string& title) {
  CJVShortcut item;
  item.SetName(title);
  const std::string extension = "." + DeskString(IDS_ITEM_EXTENSION);
  const std::string& name = item.GetItemName();
  return EndsWithIgnoringCase(name, extension) ? name : name + extension;
}

}  // namespace

bool AppsAndKidsConverter::IsValidKidName(const std::string& name) {
  return name.find_first_of(kBadNameCharacters) == std::string::npos;
}

std::string AppsAndKidsConverter::ReplaceInvalidChars(std::string name, char replacement) {
  for (char& c : name) {
    if (std::string_view(kBadNameCharacters).find(c) != std::string_view::npos) c = replacement;
  }
  return name;
}

bool AppsAndKidsConverter::IsUsableTitle(const std::string& title) {
  if (title.empty() || title.find_first_of("/\\") != std::string::npos ||
      title.find("..") != std::string::npos) {
    return false;
  }
  return std::none_of(title.begin(), title.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool AppsAndKidsConverter::PrepareOldAppList(const std::string& file) {
  auto ini = LegacyIni::Load(file);
  if (!ini) return false;
  ini->RemoveQuotes();
  const int total = LastSection(*ini, "App", ini->GetInt("Apps", "TotalApps", 0), kMostPrograms);
  for (int n = 1; n <= total; ++n) {
    const std::string section = "App" + std::to_string(n);
    if (!ini->HasSection(section)) continue;
    const std::string executable = ini->Get(section, "Executable");
    const std::string path = ini->Get(section, "Path");
    // A blank this far in ends the program's name (a drive and a name come before it).
    const size_t blank = executable.find(' ');
    const bool split = blank != std::string::npos && blank >= 4;
    ini->Set(section, "Name", path + "\\" + (split ? executable.substr(0, blank) : executable));
    ini->Set(section, "Arguments", split ? executable.substr(blank + 1) : std::string());
  }
  return ini->Save();
}

std::string AppsAndKidsConverter::LookUpProgram(const std::string& section) const {
  for (const auto& [name, file] : map_) {
    if (asciiUpper(name) == asciiUpper(section)) return file;
  }
  return {};
}

void AppsAndKidsConverter::ConvertAppsAndKids(const std::string& folder) {
  std::string appsFile = folder + "/" + FindEntryIgnoringCase(folder, "apps.ini");
  std::string kidsFile = folder + "/" + FindEntryIgnoringCase(folder, "kids.ini");
  if (!IsFile(appsFile)) {
    appsFile = kidsFile = folder + "/" + FindEntryIgnoringCase(folder, "joyvale.ini");
    if (!IsFile(appsFile)) return;
    if (!PrepareOldAppList(appsFile)) throw ConversionError("Cannot prepare " + appsFile);
  }
  const auto apps = LegacyIni::Load(appsFile);
  auto kids = LegacyIni::Load(kidsFile);
  if (!apps || !kids) throw ConversionError("Cannot read " + (apps ? kidsFile : appsFile));
  ClearUnfinishedKidFolders(GetChildrenFolder());
  const int totalApps =
      LastSection(*apps, "App", apps->GetInt("Apps", "TotalApps", 0), kMostPrograms);
  const int totalKids =
      LastSection(*kids, "Jv", kids->GetInt("Kids", "TotalKids", 0), kMostChildren);
  view_.SetProgressRange(std::max(0, totalApps) + std::max(0, totalKids));

  // Both a first section numbered 0 and one numbered with the total are read.
  for (int n = 0; n <= totalApps; ++n) {
    view_.StepProgress();
    const std::string section = "App" + std::to_string(n);
    const auto get = [&](const char* key) { return apps->Get(section, key); };
    OldApp app{get("Title"),
               FromWindowsPath(get("ShortCutPath")),
               FromWindowsPath(get("Name")),
               FromWindowsPath(get("WorkDir")),
               get("Arguments"),
               get("VolumeName"),
               get("VolumeID"),
               get("CollectDocs"),
               get("IconID"),
               FromWindowsPath(get("IconPath")),
               get("Order")};
    if (app.title.empty()) continue;
    view_.SetInfoText("Converting Applications...\rCurrent application: " + app.title);
    ConvertApplication(app, section);
  }

  for (int n = 0; n <= totalKids; ++n) {
    view_.StepProgress();
    const std::string section = "Jv" + std::to_string(n);
    std::string first = kids->Get(section, "FirstName");
    std::string last = kids->Get(section, "LastName");
    if (first.empty() || asciiUpper(first) == "GUEST") continue;
    view_.SetInfoText("Converting Kids...\rCurrent Kid:   " + first + " " + last);
    if (!IsValidKidName(first) || !IsValidKidName(last)) {
      kids->Set(section, "FirstName", ReplaceInvalidChars(first, '^'));
      kids->Set(section, "LastName", ReplaceInvalidChars(last, '^'));
      kids->Save();
    }
    ConvertKid(*kids, section);
  }
  view_.SetWaitText("");
  view_.SetInfoText("Finished Conversion.");
}

void AppsAndKidsConverter::ConvertApplication(const OldApp& app, const std::string& section) {
  const std::string baseList = GetBaseListFolder();
  if (!IsUsableTitle(app.title)) {
    throw ConversionError("Cannot write the shortcut \"" + app.title + "\"");
  }
  MakeFolders(baseList);
  std::string target = app.programPath, workDir = app.workDir, iconFile;
  if (Extension(app.shortcutPath) == ".LNK" && IsFile(app.shortcutPath)) {
    if (auto link = ShellLinkReader::read(app.shortcutPath)) {
      target = FromWindowsPath(link->target);
      workDir = FromWindowsPath(link->workingDir);
      iconFile = FromWindowsPath(link->icon.file);
    }
  }
  const std::string shortcut = baseList + "/" + ShortcutFileName(app.title);
  // A program whose file is not on this machine is dropped.
  if (!IsFile(target)) return;
  map_.emplace_back(section, shortcut);

  // The settings file first: the desk lists a program by its shortcut.
  const std::string sideFile = shortcut.substr(0, shortcut.rfind('.')) + ".ini";
  auto side = LegacyIni::Load(sideFile, LegacyIni::Encoding::Utf8);
  if (!side) throw ConversionError("Cannot read " + sideFile);
  const std::pair<const char*, std::string> keys[] = {{"TitleOnJoyvale", app.title},
                                                      {"ShortCutPath", app.shortcutPath},
                                                      {"FullPath", target},
                                                      {"WorkDir", app.workDir},
                                                      {"Arguments", app.arguments},
                                                      {"VolumeName", app.volumeName},
                                                      {"VolumeID", app.volumeId},
                                                      {"IconID", "-1"},
                                                      {"IconPath", " "},
                                                      {"Order", app.order}};
  for (const auto& [key, value] : keys) side->Set("Joyvale", key, value);
  if (!side->Save()) throw ConversionError("Cannot write " + sideFile);
  CopyOldIcon(app.title, app.iconPath, app.iconId, baseList + "/" + kOldIconsFolder);

  DesktopEntry entry;
  entry.setName(app.title);
  entry.setComment(app.title);
  std::vector<std::string> command{target};
  for (std::string& argument : SplitWindowsCommandLine(app.arguments)) {
    command.push_back(std::move(argument));
  }
  entry.setCommand(command);
  entry.setPath(workDir);
  if (IsFile(iconFile)) entry.setIcon(iconFile);
  if (!entry.save(shortcut)) throw ConversionError("Cannot write the shortcut " + shortcut);
}

void AppsAndKidsConverter::ConvertKid(LegacyIni& kids, const std::string& section) {
  const auto get = [&](const char* key, const char* def = "") {
    return kids.Get(section, key, def);
  };
  const std::string first = get("FirstName"), last = get("LastName");
  const std::string children = GetChildrenFolder();
  const std::string childFolder = children + first + "_" + last;
  struct stat info;
  const bool existing = ::stat(childFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  // A new child is built where the desk does not look, and appears whole.
  const std::string build = existing ? childFolder : children + "_" + first + "_" + last;
  const Reporter tell = [this](const std::string& text) { view_.Tell("", text); };
  if (!existing) RemoveDirectoryTree(build, tell);  // what a killed run left
  MakeFolders(build);
  const std::string displayName = first + " " + last;
  // A child converted before (or made on this desk since) keeps everything it has: its hidden
  // items, its password, its files and every value of its kid.ini; only what it lacks is added.
  const Existing files = existing ? Existing::kKept : Existing::kReplaced;

  if (!existing) {
    const std::string excluded = get("ExcludedApps");
    std::vector<std::string> pieces = SplitText(excluded, '-');
    pieces.pop_back();  // the text after the last "-" is no name
    for (const std::string& piece : pieces) {
      if (piece.empty()) continue;
      const std::string file = LookUpProgram(piece);
      const std::string folder = build + "/" + kExcludedFolder;
      MakeFolders(folder);
      if (IsFile(file)) CopyWhole(file, folder + "/" + GetFileNamePart(file));
    }
    if (!get("Password").empty() && get("PasswordEnabled") != "0") {
      view_.Tell("", "A password has been detected for " + displayName + "\r" +
                         "The password will be reset, and must be re-entered");
    }
  }
  CopyOldIcon(displayName, FromWindowsPath(get("IconPath", " ")), get("IconID", "0"),
              build + "/" + kOldPicturesFolder, files);
  const CopiedSound greeting =
      CopyOldSound(FromWindowsPath(get("GreetingPath", " ")), get("StandardGreeting", "1"), build,
                   childFolder, files, view_);
  const CopiedSound welcome =
      CopyOldSound(FromWindowsPath(get("WelcomePath")), get("StandardWelcome", "1"), build,
                   childFolder, files, view_);

  const std::string kidIni = build + "/kid.ini";
  auto kid = LegacyIni::Load(kidIni, LegacyIni::Encoding::Utf8);
  if (!kid) throw ConversionError("Cannot read " + kidIni);
  const std::string main = GetKidIniSection();
  const std::pair<const char*, std::string> keys[] = {
      {"PasswordEnabled", "0"},
      {"Password", ""},
      {"IconID", "-1"},
      {"IconPath", " "},
      {"StandardGreeting", greeting.id},
      {"GreetingPath", greeting.path},
      {"StandardWelcome", welcome.id},
      {"WelcomePath", welcome.path},
      {"ScanningEnabled", get("ScanEnabled")},
      {"ScanSpeed", get("ScanSpeed")},
      {"AutoScan", get("AutoScan")},
      {"MultiApp", get("MultiApp")},
      {"Desk", "1"},
      {"IsPrintingAllowed", get("IsPrintingAllowed")},
      {"NoteText", get("NoteText")},
      {"NoteFont", get("NoteFont")},
      {"NoteBorder", get("NoteBorder")},
      {"WebAccess", "1"},
      {"LimitWebTime", "0"},
      {"WebDisconnect", "2700"},  // seconds, the desk's default
      {"DateSaved", Today()},
      {"WebTimeUsed", "0"},
      {"UserID", "-1"}};  // no user of the site database yet
  const auto add = [&kid](const std::string& section, const std::string& key,
                          const std::string& value) {
    if (!kid->HasKey(section, key)) kid->Set(section, key, value);
  };
  for (const auto& [key, value] : keys) add(main, key, value);
  for (const char* library :
       {"JVName.dll", "JVPhoto.dll", "JVClndr.dll", "JVEmail.dll", "JVVmail.dll"}) {
    add(library, "State", "1");
    add(library, "Pathname", "");
  }
  add("JVPhoto.dll", "IconEditing", "1");
  add("JVEmail.dll", "MultipleSend", "0");
  add("JVVmail.dll", "MultipleSend", "0");
  add("JVVmail.dll", "StandardGreeting", "1");
  if (!kid->Save()) throw ConversionError("Cannot write " + kidIni);

  if (!existing) {
    if (::rename(build.c_str(), childFolder.c_str()) != 0) {
      throw ConversionError("Cannot create the folder " + childFolder);
    }
    SyncFolder(children);
  }
}

}  // namespace jv::maint
