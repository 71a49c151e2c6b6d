/*
 * Turns a file into a desk item, starts that item, and judges whether a file may be added.
 * InitFromPath gathers name, target, icon and disc details; for a new item it writes the shortcut
 * before the icon, which is stored in that shortcut. Launch gives the browser to a CAppDdeWnd and
 * other programs to LaunchPlain, which makes either a detached start, whose process id
 * CloseProcess uses later, or a watched one. ClassifyFileForDesk produces flags that
 * ConfirmFileForDesk turns into questions. The launch host and the question function are
 * process-wide and replaceable.
 */
#include "CApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "AsciiCase.h"
#include "CAppDdeWnd.h"
#include "CLaunchDispatcher.h"
#include "CShellLinkObject.h"
#include "ChildSwapFile.h"
#include "DeskStrings.h"
#include "DesktopEntry.h"
#include "DriveInfo.h"
#include "ExecLine.h"
#include "FileAssociation.h"
#include "FileNames.h"
#include "IniSettings.h"
#include "ModuleLoader.h"
#include "ProcessLauncher.h"
#include "ProgramLaunchHost.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "ShortcutNames.h"
#include "StartWatchedLaunch.h"
#include "SystemFolders.h"
#include "WindowControl.h"
#include "WindowsCommandLine.h"

namespace fs = std::filesystem;

namespace {

// Not owned: nothing here deletes it, so whoever sets it keeps it alive until it is replaced. It
// may be null, and the launch code tests it before each use.
ProgramLaunchHost* launchHost = nullptr;

// The function-local static is built at first use and returned by reference, which lets
// SetDeskQuestion swap the stored function in place.
DeskQuestion& Question() {
  static DeskQuestion question = [](const std::string& text, bool yesNo) {
    QMessageBox box(
        QMessageBox::Warning, QString::fromStdString(jv::DeskString(jv::IDS_PRODUCT_NAME)),
        QString::fromStdString(text), yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        QApplication::activeWindow());
    if (yesNo) box.setDefaultButton(QMessageBox::No);
    // Only Yes gives true, so the OK box, No and closing the box all count as a refusal.
    return box.exec() == QMessageBox::Yes;
  };
  return question;
}

// A Desktop Entry's French name, else its name; empty for any other file.
std::string DesktopEntryName(const std::string& path) {
  if (!jv::EndsWithIgnoringCase(path, ".desktop")) return {};
  const std::optional<jv::DesktopEntry> entry = jv::DesktopEntry::load(path);
  return entry ? entry->nameIn(kShownNameLocale) : std::string();
}

// What the shell would show for the file: a Desktop Entry's name, else the file's name;
// nothing for a file that does not exist.
std::string DisplayName(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return {};
  if (std::string name = DesktopEntryName(path); !name.empty()) return name;
  return jv::GetFileNamePart(path);
}

}  // namespace

ProgramLaunchHost* GetProgramLaunchHost() {
  return launchHost;
}
void SetProgramLaunchHost(ProgramLaunchHost* host) {
  launchHost = host;
}

// Hands back the previous function, so a caller can restore it afterwards.
DeskQuestion SetDeskQuestion(DeskQuestion question) {
  return std::exchange(Question(), std::move(question));
}

const CRuntimeClass CApp::classCApp = {"CApp", CRuntimeClass::kNotSerializable, nullptr};

CApp::CApp() {
  SetDefaults();
}

// Destroying the item also asks the windows of a recorded detached start to close. A watched start
// leaves m_processId at 0 and is not touched here.
CApp::~CApp() {
  if (m_processId != 0) CloseProcess();
}

const CRuntimeClass* CApp::GetRuntimeClass() const {
  return &classCApp;
}

// The item's own icon id and path are cleared first, because the choice is kept in the shortcut
// file, where ExtractItemIcon reads it back.
void CApp::SetIconFile(const std::string& file, int index) {
  SetIconID(-1);
  SetIconPath({});
  jv::CShellLinkObject::SetShortcutIcon(GetBaseListPath(), file, index);
}

// Tries the shortcut's icon, then each icon name for the target's file type in turn. A location
// that yields a null icon counts as a miss; when all miss, the result is a null QIcon.
QIcon CApp::ExtractItemIcon() {
  std::string location;
  int index = 0;
  if (jv::CShellLinkObject::GetShortcutIcon(GetBaseListPath(), &location, &index) == jv::S_OK) {
    if (QIcon icon = IconAt(location, index); !icon.isNull()) return icon;
  }
  // The type's own icon, as the shell shows a document or a program.
  for (const std::string& name : jv::GetFileTypeIconNames(GetFullPath())) {
    if (QIcon icon = IconAt(name, 0); !icon.isNull()) return icon;
  }
  return {};
}

void CApp::WriteSettingsFile() {
  if (!m_temporary) CJVShortcut::WriteSettingsFile();
}

// The limit of -1 means "not worked out yet" to GetProcessLimit, and process id 0 means "nothing
// recorded" to CloseProcess. Resetting forgets a process without closing its windows.
void CApp::SetDefaults() {
  CJVShortcut::SetDefaults();
  m_processLimit = -1;
  m_processId = 0;
}

bool CApp::InitFromPath(const std::string& path, bool temporary, bool isNew) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The work sits in a lambda so that each of its returns still reaches restoreOverrideCursor
  // below.
  const bool made = [&] {
    SetDefaults();
    m_temporary = temporary;
    std::string fileName = jv::GetFileNamePart(path);
    // A disc's Autorun.inf names the program to start.
    std::string autorun;
    if (jv::equalsIgnoringAsciiCase(fileName, jv::DeskString(jv::IDS_AUTORUN_FILE))) {
      jv::ReadIniString(jv::DeskString(jv::IDS_AUTORUN_SECTION),
                        jv::DeskString(jv::IDS_AUTORUN_OPEN), &autorun, "", path);
      // The entry may use backslashes; they become slashes before the path is split and joined to
      // the folder of the Autorun.inf.
      std::replace(autorun.begin(), autorun.end(), '\\', '/');
      if (!autorun.empty()) {
        fileName = jv::GetFileNamePart(autorun);
        SetFullPath(jv::GetFolderPart(path) + autorun);
      }
    }
    // The last dot separates the extension: "paint.v2.exe" gives the name "paint.v2" and the
    // extension "exe". Without a dot, the npos passed to substr keeps the whole name.
    const size_t dot = fileName.rfind('.');
    // The base list's files are found ignoring the case of their extension; the item keeps
    // the file's own spelling so that it finds its file again.
    const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
    if (jv::equalsIgnoringAsciiCase(extension, jv::DeskString(jv::IDS_PIF)) ||
        jv::equalsIgnoringAsciiCase(extension, jv::DeskString(jv::IDS_ITEM_EXTENSION))) {
      SetItemExtension(extension);
    }
    // An application entry's file name is an id: it is named by its own name.
    const std::string entryName = autorun.empty() ? DesktopEntryName(path) : std::string();
    SetName(entryName.empty() ? fileName.substr(0, dot) : entryName);
    const std::string prefix = jv::DeskString(jv::IDS_SHORTCUT_PREFIX);
    // An item without a shortcut file is treated as new even if the caller said otherwise. That
    // skips the stored settings and makes the shortcut further down. The rfind at position 0 is a
    // starts-with test, so the prefix is not added twice.
    if (!HasShortcutFile() || isNew) {
      if (GetItemName().rfind(prefix, 0) != 0) SetName(prefix + GetItemName());
      isNew = true;
    } else {
      SetFileName(jv::GetFileNamePart(GetBaseListPath()));
    }
    // Stored settings win over anything the file could tell, so an existing item with a settings
    // file is complete here.
    if (HasSettingsFile() && !isNew) {
      ReadSettingsFile();
      return true;
    }
    std::string iconFile;
    int iconIndex = 0;
    if (jv::IsShortcutFile(path)) {
      std::string description, folder, target, arguments;
      jv::CShellLinkObject::ReadShortcut(path, &description, &folder, &target, &arguments);
      SetTitle(description, true);
      SetFullPath(target);
      SetArguments(arguments);
      SetWorkingDir(folder);
      jv::CShellLinkObject::GetShortcutIcon(path, &iconFile, &iconIndex);
    } else if (autorun.empty()) {
      SetFullPath(path);
      if (jv::IsProgramFile(path)) iconFile = path;
    }
    int driveType = jv::DRIVE_UNKNOWN;
    std::string volumeName;
    uint32_t serial = 0;
    // This looks up the drive of the full path, so it has to follow the branches that set that
    // path. Volume name and id are kept for a disc and cleared for any other drive.
    const bool disc = jv::GetDriveInfo(GetFullPath(), &driveType, &volumeName, &serial) &&
                      driveType == jv::DRIVE_CDROM;
    SetVolumeName(disc ? volumeName : std::string());
    SetVolumeID(disc ? serial : 0);
    // An entry's name is known already; reading the entry again would give the same.
    SetTitle(entryName.empty() ? DisplayName(path) : entryName, true);
    // DisplayName is empty for a file that does not exist, which is how a lost file ends in
    // failure before anything is written.
    if (GetTitle().empty()) {
      SetDefaults();
      return false;
    }
    if (isNew) {
      // The shortcut comes first: it settles the item's unique file name, and SetIconFile below
      // writes into the file of that name.
      WriteShortcutFile(jv::GetBaseListFolder(), GetFullPath());
      std::string icon;
      if (!autorun.empty()) {
        jv::ReadIniString(jv::DeskString(jv::IDS_AUTORUN_SECTION),
                          jv::DeskString(jv::IDS_AUTORUN_ICON), &icon, "", path);
        std::replace(icon.begin(), icon.end(), '\\', '/');
      }
      // An .ico named by the Autorun.inf is taken relative to the disc's folder and preferred to
      // the icon found earlier. Any other kind of icon entry is passed over.
      if (jv::EndsWithIgnoringCase(icon, ".ico")) {
        SetIconFile(jv::GetFolderPart(path) + icon, 0);
      } else if (!iconFile.empty()) {
        SetIconFile(iconFile, iconIndex);
      }
      // The item name carries the shortcut prefix, so the visible title is made from it with the
      // prefixes taken off again.
      std::string title = GetItemName();
      CJVShortcut::StripNumberPrefix(prefix, nullptr, title);
      jv::StripShortcutPrefixes(title);
      SetTitle(title, true);
    }
    WriteSettingsFile();
    return true;
  }();
  QApplication::restoreOverrideCursor();
  return made;
}

// Makes the name unique first and stores its file part in the item, so that the item refers to the
// file created here and not to an older one of the same name. Temporary items leave no file
// behind.
void CApp::WriteShortcutFile(const std::string& folder, const std::string& target) {
  if (m_temporary) return;
  const std::string path = MakeUniqueName(folder);
  SetFileName(jv::GetFileNamePart(path));
  jv::CShellLinkObject::CreateShortcut(target, path, jv::DeskString(jv::IDS_SHORTCUT_PREFIX));
}

bool CApp::Launch(bool adult, const char* args, const std::string& document) {
  // Given arguments replace the item's own; they are not added to them.
  const std::string arguments = args && *args ? std::string(args) : GetArguments();
  // The stored name "jbrowser.exe" is the browser the loader maps it to: no file of that name
  // exists, so it is recognised before the path is read as a command.
  const std::string fullPath = GetFullPath();
  const std::string browserName = jv::DeskString(jv::IDS_BROWSER_PROGRAM);
  const std::string browser = jv::resolveProgram(browserName, jv::GetInstallPath()).string();
  if (jv::equalsIgnoringAsciiCase(jv::GetFileNamePart(fullPath), browserName) ||
      (!browser.empty() && fullPath == browser)) {
    // The window lives on its own timer after this call and deletes itself once Open has been
    // called. Only when Create fails does it still belong to this method.
    auto* window = new CAppDdeWnd();
    if (!window->Create(this)) {
      delete window;
      return false;
    }
    // When it does not answer, the browser is started from the install folder.
    return window->Open(adult, args, document, browser.empty() ? fullPath : browser, "", arguments);
  }
  std::string program, commandArgs;
  GetCommandLine(fullPath, program, commandArgs);
  return LaunchPlain(adult, program, commandArgs, arguments);
}

// Starts the program and returns whether that worked. A failed start is posted to the host, except
// for a missing disc, where the host shows its request for the disc instead.
bool CApp::LaunchPlain(bool adult, const std::string& program, const std::string& commandArgs,
                       const std::string& arguments) {
  int driveType = jv::DRIVE_UNKNOWN;
  const bool onDisc =
      jv::GetDriveInfo(program, &driveType, nullptr, nullptr) && driveType == jv::DRIVE_CDROM;
  // The desk never changes its own folder: the working folder goes to the new process.
  std::string folder = GetWorkingDir();
  std::error_code ec;
  // A working folder on a program from disc is passed on unchecked. Otherwise an empty or vanished
  // folder gives way to the program's own, and if that is no folder either, the empty string
  // remains.
  if (!onDisc && !fs::is_directory(folder, ec)) {
    folder = jv::GetFolderPart(program);
    if (!fs::is_directory(folder, ec)) folder.clear();  // the desk's own folder, then
  }
  // Opening the file for reading is the test for the right disc being in the drive.
  if (onDisc && !std::ifstream(program).good()) {
    if (launchHost) launchHost->ShowInsertDisc(adult);
    return false;
  }
  // The order is program, then the adults' arguments, then those of the entry's command line. The
  // two texts follow different quoting rules, hence two splitters; a command line that cannot be
  // split adds nothing.
  std::vector<std::string> argv{program};
  for (std::string& argument : jv::SplitWindowsCommandLine(arguments)) {
    argv.push_back(std::move(argument));
  }
  for (std::string& argument :
       jv::ExecLine::split(commandArgs).value_or(std::vector<std::string>{})) {
    argv.push_back(std::move(argument));
  }
  bool started = false;
  // Only this branch records a process id, and only on success, so after a failed start
  // CloseProcess still refers to the earlier process.
  if (adult || (launchHost && launchHost->IsRelaxedLaunching())) {
    const jv::ProcessLauncher launcher({argv, folder});
    jv::LaunchFailure failure;
    const pid_t pid = launcher.failure() ? -1 : launcher.startDetached(failure);
    if (pid > 0) m_processId = pid;
    started = pid > 0;
  } else {
    const std::optional<ProgramLaunchHost::Child> child =
        launchHost ? launchHost->SelectedChild() : std::nullopt;
    // The child's data is written before the start, so it is in place when the new program runs.
    if (child) jv::WriteChildSwapFile(&child->info);
    WatchedLaunch launch;
    launch.argv = argv;
    launch.workingDir = folder;
    launch.fileName = GetFileName();
    launch.title = GetTitle();
    launch.limit = GetProcessLimit(program);
    // With no child selected, several programs are allowed.
    launch.severalPrograms = child ? child->multiApp : true;
    started = StartWatchedLaunch(launch, CLaunchDispatcher::Instance());
  }
  if (!started && launchHost) launchHost->PostLaunchFailed(this);
  return started;
}

// Closing is a request to each titled window of the process. The id is forgotten at once, whether
// or not the windows go, so a second call returns false.
bool CApp::CloseProcess() {
  if (m_processId == 0) return false;
  const std::unique_ptr<jv::WindowControl> control = jv::WindowControl::create();
  for (const jv::ClientWindow& window : control->clientWindows()) {
    if (window.pid == m_processId && !window.title.empty()) control->close(window.id);
  }
  m_processId = 0;
  return true;
}

// The first answer for a non-empty program is kept until SetDefaults, and later calls return it
// whatever program they name. An empty program gives 1 without being remembered, leaving the real
// answer open.
int CApp::GetProcessLimit(const std::string& program) {
  if (m_processLimit != -1) return m_processLimit;
  if (program.empty()) return 1;
  std::string list;
  jv::ReadSettingString(jv::DeskString(jv::IDS_GENERAL_SECTION),
                        jv::DeskString(jv::IDS_AUTO_SECURE_SECOND_PROCESS), &list,
                        jv::DeskString(jv::IDS_AUTO_SECURE_SECOND_PROCESS_DEFAULT));
  m_processLimit = 1;
  size_t start = 0;
  // With the list "a.exe, b.exe" the parts are "a.exe" and, once the blank is trimmed, "b.exe". At
  // the last part find gives npos, min turns it into the list's size, and start then passes the
  // end. A part of blanks only becomes empty and is skipped.
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    std::string part = list.substr(start, comma - start);
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty() && IsExecutable(part, program)) m_processLimit = 2;
    start = comma + 1;
  }
  return m_processLimit;
}

std::string ProgramShownName(const std::string& path) {
  if (std::string name = DesktopEntryName(path); !name.empty()) return name;
  const std::string name = jv::GetFileNamePart(path);
  return name.substr(0, name.rfind('.'));
}

// Follows shortcuts to the real file, then combines at most one flag for its kind with one for
// being missing or a folder. A missing "a.html" gives 2 | 1 = 3; a folder named "a.html" gives 2 |
// 8 = 10.
int ClassifyFileForDesk(const std::string& path) {
  std::string current = path;
  if (jv::GetFileNamePart(current).empty()) return CApp::kFileMissing;
  // Shortcuts are followed to their target; a chain too long or looping is a lost file.
  std::set<std::string> seen;
  while (jv::IsShortcutFile(current)) {
    // A path seen before means a loop. Eight different shortcuts are followed; the ninth makes the
    // set larger than kMaxShortcutChain and ends the search.
    if (!seen.insert(current).second || seen.size() > CApp::kMaxShortcutChain) {
      return CApp::kFileMissing;
    }
    std::string target;
    if (jv::CShellLinkObject::ReadShortcut(current, nullptr, nullptr, &target, nullptr) !=
        jv::S_OK) {
      // A shortcut that cannot be read is judged as a file itself.
      break;
    }
    current = target;
  }
  // An entry's command names its program as the launcher finds it.
  if (current != path && !current.empty() && current.find('/') == std::string::npos) {
    if (std::string program = jv::findInPath(current); !program.empty()) current = program;
  }
  const std::string extension = jv::GetFileExtension(current);
  int flags = 0;
  if (jv::equalsIgnoringAsciiCase(extension, ".htm") ||
      jv::equalsIgnoringAsciiCase(extension, ".html")) {
    flags = CApp::kFileWebPage;
  } else if (jv::equalsIgnoringAsciiCase(extension, ".url")) {
    flags = CApp::kFileSiteShortcut;
  } else if (jv::equalsIgnoringAsciiCase(jv::GetFileNamePart(current), "joyvale.exe") ||
             (!current.empty() && current == jv::GetModulePath())) {
    flags = CApp::kFileIsDesk;
  }
  std::error_code ec;
  if (!fs::exists(current, ec)) {
    flags |= CApp::kFileMissing;
  } else if (fs::is_directory(current, ec)) {
    flags |= CApp::kFileFolder;
  }
  return flags;
}

// The desk itself and site shortcuts are refused after a notice, whatever other flags are set. The
// remaining flags are asked about one by one, and the first No ends it: flags 3 ask about the web
// page and then about the missing file.
bool ConfirmFileForDesk(int flags, const std::string& path) {
  if (flags == 0) return true;
  DeskQuestion& ask = Question();
  if (flags & CApp::kFileIsDesk) {
    ask(jv::DeskString(jv::IDS_CANNOT_ADD_DESK), false);
    return false;
  }
  if (flags & CApp::kFileSiteShortcut) {
    ask(jv::DeskString(jv::IDS_ADD_SITE_SHORTCUT, path), false);
    return false;
  }
  if ((flags & CApp::kFileWebPage) &&
      !ask(jv::DeskString(jv::IDS_ADD_WEB_PAGE, path) + jv::DeskString(jv::IDS_ADD_WEB_PAGE_HINT) +
               jv::DeskString(jv::IDS_ADD_AS_PROGRAM_QUESTION),
           true)) {
    return false;
  }
  if ((flags & CApp::kFileFolder) &&
      !ask(jv::DeskString(jv::IDS_ADD_FOLDER, path) + jv::DeskString(jv::IDS_ADD_QUESTION), true)) {
    return false;
  }
  if ((flags & CApp::kFileMissing) &&
      !ask(jv::DeskString(jv::IDS_FILE_NOT_FOUND, path) + jv::DeskString(jv::IDS_ADD_QUESTION),
           true)) {
    return false;
  }
  return true;
}
