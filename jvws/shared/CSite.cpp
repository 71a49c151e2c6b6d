/*
 * Holds a web site's settings in memory, loads and saves them as an INI shortcut file, and opens
 * the site in the children's browser. A new site goes to the site database first, which gives it a
 * record id, and then to its file, so that the file carries the id. The stored address and
 * directory level together yield the scope, which is not saved and is worked out again after each
 * load. Opening a site runs the checks of browser, network and connection in turn, and the first
 * that fails shows a message and ends the attempt. The connection source and the message shower
 * are shared by the whole process and can be replaced.
 */
#include "CSite.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QString>
#include <algorithm>
#include <vector>

#include "CApp.h"
#include "CJVArtMessageBox.h"
#include "CSiteDatabase.h"
#include "DdeClient.h"
#include "DeskStrings.h"
#include "IniSettings.h"
#include "MakeTitleFromUrl.h"
#include "MessageReport.h"
#include "ModuleLoader.h"
#include "PrivateProfile.h"
#include "ProgramLaunchHost.h"
#include "ScopedFd.h"
#include "Settings.h"
#include "SettingsFolders.h"
#include "UrlParser.h"

namespace {

constexpr const char* kUrl = "URL";
constexpr const char* kIconFile = "IconFile";
constexpr const char* kIconIndex = "IconIndex";
constexpr const char* kDirectoryLevel = "UrlDirectoryLevel";
constexpr const char* kTitle = "Title";
constexpr const char* kIconPath = "IconPath";
constexpr const char* kAccessLevel = "AccessLevel";
constexpr const char* kIconId = "IconID";
constexpr const char* kOrder = "Order";
constexpr const char* kRecordId = "DBRecordID";
constexpr const char* kEnableScripts = "EnableScripts";
constexpr const char* kEnableForms = "EnableForms";
constexpr const char* kEnableJava = "EnableJAVA";
// FindUrlDirectoryLevel tries levels 0 to 199, so a scope that is met only at a deeper level
// counts as not found.
constexpr int kLevelsTried = 200;
constexpr const char* kBrowserService = "JBROWSER";
constexpr const char* kBrowserTopic = "System";

std::string Section(uint32_t id) {
  return jv::DeskString(id);
}

int ReadSiteDefault(uint32_t nameId, int def) {
  int value = def;
  jv::ReadSettingInt(Section(jv::IDS_SITE_DEFAULTS_SECTION), jv::DeskString(nameId), &value, def);
  return value;
}

int ReadGeneralInt(uint32_t nameId, int def) {
  int value = def;
  jv::ReadSettingInt(Section(jv::IDS_GENERAL_SECTION), jv::DeskString(nameId), &value, def);
  return value;
}

std::string StartPage() {
  const ProgramLaunchHost* host = GetProgramLaunchHost();
  return host ? host->StartPageAddress() : std::string();
}

// Changes the letters A to Z and leaves other bytes alone, whatever the locale, so the length of
// the text stays the same.
std::string AsciiLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return text;
}

// `url` cut to `level` directories above its page into `out`; what the parser returns.
int CutToLevel(const webfilter::UrlParser& parser, size_t urlLength, int level, std::string* out) {
  // The buffer is one byte longer than the size told to the parser and starts as zeros, so the
  // text has an end even if the parser fills its whole share. An address of 20 characters gets 23
  // bytes, of which the parser may use 22.
  std::vector<char> buffer(urlLength + 3, '\0');
  const int reached = parser.getDirectoryUrl(buffer.data(), static_cast<int>(urlLength + 2), level);
  *out = buffer.data();
  return reached;
}

// The system's connection: Qt's network information (cellular = modem, Ethernet or Wi-Fi =
// LAN, disconnected = none); no flags without a backend.
int SystemConnectionFlags() {
  // Without an application object the connection counts as unknown. CheckConnectionType takes 0
  // for no conflict, so the browser may still open.
  if (QCoreApplication::instance() == nullptr) return 0;
  if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend()) return 0;
  if (QNetworkInformation::instance()->reachability() ==
      QNetworkInformation::Reachability::Disconnected)
    return CSite::kConnectionNone;
  switch (QNetworkInformation::instance()->transportMedium()) {
    case QNetworkInformation::TransportMedium::Cellular:
      return CSite::kConnectionModem;
    case QNetworkInformation::TransportMedium::Ethernet:
    case QNetworkInformation::TransportMedium::WiFi:
      return CSite::kConnectionLan;
    default:
      return 0;
  }
}

void ShowSystemMessage(unsigned messageId, bool child) {
  if (!child || QCoreApplication::instance() == nullptr) {
    jv::ReportMessage(jv::DeskString(messageId));
    return;
  }
  // On the child's desk, at its scale.
  if (ProgramLaunchHost* host = GetProgramLaunchHost()) {
    host->ShowChildMessage(messageId);
    return;
  }
  const LOGFONTA font = jv::MakeLogFont("Arial", -12, jv::FF_SWISS);
  CJVArtMessageBox box(nullptr, &font, 1, messageId, {}, &kArtButtonOk, &kNoArtButton);
  box.exec();
}

// The source lives inside the function, so it is ready at its first use even during static
// initialization. The reference lets SetConnectionStateSource replace it in place.
std::function<int()>& ConnectionSource() {
  static std::function<int()> source = SystemConnectionFlags;
  return source;
}

CSite::MessageShower& Shower() {
  static CSite::MessageShower shower = ShowSystemMessage;
  return shower;
}

}  // namespace

const CRuntimeClass CSite::classCSite = {"CSite", CRuntimeClass::kNotSerializable, nullptr};

// A virtual call in a constructor runs this class's own version, so a derived class's defaults are
// not set here.
CSite::CSite() {
  SetDefaults();
}

// Defined here because the header only declares CApp, and unique_ptr needs the whole type to
// delete it.
CSite::~CSite() = default;

const CRuntimeClass* CSite::GetRuntimeClass() const {
  return &classCSite;
}

int CSite::GetDefaultIconID() const {
  return ReadSiteDefault(jv::IDS_SITE_ICON_ID, 0);
}

// The icon id and path are cleared first, so the item no longer names its earlier icon beside the
// new file. File and index go out in one write.
void CSite::SetIconFile(const std::string& file, int index) {
  SetIconID(-1);
  SetIconPath({});
  const std::string section = Section(jv::IDS_INTERNET_SHORTCUT_SECTION);
  jv::writeProfileStrings(GetBaseListPath(), {{section, kIconFile, file},
                                              {section, kIconIndex, std::to_string(index)}});
}

QIcon CSite::ExtractItemIcon() {
  const std::string file = GetBaseListPath();
  const std::string section = Section(jv::IDS_INTERNET_SHORTCUT_SECTION);
  std::string iconFile;
  int index = 0;
  jv::ReadIniString(section, kIconFile, &iconFile, file, file);
  jv::ReadIniInt(section, kIconIndex, &index, 0, file);
  return IconAt(iconFile, index);
}

// Writes the one key straight to the site's file, leaving other changes in memory unsaved.
void CSite::WriteOrder() {
  jv::WriteIniInt(Section(jv::IDS_SITE_SETTINGS_SECTION), kOrder, GetOrder(), GetFullPath());
}

void CSite::SetDefaults() {
  CJVShortcut::SetDefaults();
  SetUrl(StartPage());
  m_directoryLevel = 0;
  SetTitle({}, true);
  // Only the member is cleared: a record the database already holds stays there.
  m_recordId = 0;
  m_accessLevel = ReadSiteDefault(jv::IDS_SITE_ACCESS_LEVEL, 2);
  SetIconID(ReadSiteDefault(jv::IDS_SITE_ICON_ID, 0));
  std::string iconPath;
  jv::ReadSettingString(Section(jv::IDS_SITE_DEFAULTS_SECTION),
                        jv::DeskString(jv::IDS_SITE_ICON_PATH), &iconPath, "");
  SetIconPath(iconPath);
  DropPicture();
  SetItemExtension(jv::DeskString(jv::IDS_SITE_EXTENSION));
  // The browser's stored name is no file: the item is made from the install's program it maps
  // to, since an item of a missing file keeps no path to start.
  const std::string browserName = jv::DeskString(jv::IDS_BROWSER_PROGRAM);
  const std::string browser = jv::resolveProgram(browserName, jv::GetInstallPath()).string();
  // The name is joined without a separator, here and in IsBrowserInstalled, so both rely on the
  // install path ending in one.
  m_browserPath = browser.empty() ? jv::GetInstallPath() + browserName : browser;
  // The browser item is made once. A later call, as from ImportShortcutFile, keeps it, and with it
  // the object that CloseBrowser acts on.
  if (!m_browser && !m_browserPath.empty()) {
    m_browser = std::make_unique<CApp>();
    m_browser->InitFromPath(m_browserPath, true, false);
    m_browser->SetTitle(jv::DeskString(jv::IDS_BROWSER_TITLE), true);
  }
  m_scriptsAllowed = ReadSiteDefault(jv::IDS_SITE_ENABLE_SCRIPTS, 0);
  m_formsAllowed = ReadSiteDefault(jv::IDS_SITE_ENABLE_FORMS, 0);
  m_javaAllowed = ReadSiteDefault(jv::IDS_SITE_ENABLE_JAVA, 1);
}

// The scope starts as the whole address. The directory level is left as it was and takes effect at
// the next ApplyUrlDirectoryLevel.
void CSite::SetUrl(const std::string& url) {
  m_url = url;
  m_scope = url;
}

void CSite::ReadSettingsFile() {
  const std::string& file = GetFullPath();
  // A file that cannot be read leaves every member as it was.
  if (::access(file.c_str(), R_OK) != 0) return;
  const std::string shortcut = Section(jv::IDS_INTERNET_SHORTCUT_SECTION);
  const std::string settings = Section(jv::IDS_SITE_SETTINGS_SECTION);
  // The address is read whole: a cut one would be another site.
  jv::ReadIniString(shortcut, kUrl, &m_url, "", file);
  // Directory level and access level fall back on the values already in memory, whereas the other
  // keys have fixed fallbacks.
  jv::ReadIniInt(settings, kDirectoryLevel, &m_directoryLevel, m_directoryLevel, file);
  std::string text;
  jv::ReadIniString(settings, kTitle, &text, "", file);
  SetTitle(text, true);
  jv::ReadIniString(settings, kIconPath, &text, "", file);
  SetIconPath(text);
  jv::ReadIniInt(settings, kAccessLevel, &m_accessLevel, m_accessLevel, file);
  int value = 0;
  jv::ReadIniInt(settings, kIconId, &value, 0, file);
  SetIconID(value);
  jv::ReadIniInt(settings, kOrder, &value, -1, file);
  SetOrder(value);
  // A file without a record id gives -1, which the database code treats like 0 when it deletes a
  // site: no record.
  jv::ReadIniInt(settings, kRecordId, &m_recordId, -1, file);
  jv::ReadIniInt(settings, kEnableScripts, &m_scriptsAllowed, 1, file);
  jv::ReadIniInt(settings, kEnableForms, &m_formsAllowed, 0, file);
  jv::ReadIniInt(settings, kEnableJava, &m_javaAllowed, 0, file);
  // Comes last because the scope depends on both the address and the level just read.
  ApplyUrlDirectoryLevel(m_directoryLevel);
}

void CSite::WriteSettingsFile() {
  // A new site has no file yet: it is written whole when it is first saved in its folder.
  if (GetFullPath().empty()) return;
  WriteSettingsFileTo(GetFullPath());
}

// Saves what is in memory, without the scope. IconFile and IconIndex are not among the values, as
// SetIconFile writes them itself.
bool CSite::WriteSettingsFileTo(const std::string& path) {
  const std::string settings = Section(jv::IDS_SITE_SETTINGS_SECTION);
  SetTitle(GetTitle(), true);
  const auto number = [](int value) { return std::to_string(value); };
  return jv::writeProfileStrings(
      path, {{Section(jv::IDS_INTERNET_SHORTCUT_SECTION), kUrl, m_url},
             {settings, kDirectoryLevel, number(m_directoryLevel)},
             {settings, kTitle, GetTitle()},
             {settings, kIconPath, GetIconPath()},
             {settings, kAccessLevel, number(m_accessLevel)},
             {settings, kIconId, number(GetIconID())},
             {settings, kOrder, number(GetOrder())},
             {settings, kRecordId, number(m_recordId)},
             {settings, kEnableScripts, number(m_scriptsAllowed)},
             {settings, kEnableForms, number(m_formsAllowed)},
             {settings, kEnableJava, number(m_javaAllowed)}});
}

bool CSite::CreateItem(const std::string& path) {
  if (!path.empty()) {
    // The path has to be set before the read, which takes its file from GetFullPath. This branch
    // returns true even when the file could not be read.
    SetFullPath(path);
    ReadSettingsFile();
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path is the file
    // name. "Zoo.v2.URL" splits at its last dot, index 6, into the name "Zoo.v2" and the extension
    // "URL".
    const std::string fileName = path.substr(path.rfind('/') + 1);
    const size_t dot = fileName.rfind('.');
    SetFileName(fileName);
    SetName(fileName.substr(0, dot));
    // "X.URL" is a site too: the item keeps the file's spelling to find the file again.
    if (dot != std::string::npos) SetItemExtension(fileName.substr(dot + 1));
    if (GetTitle().empty() && !m_url.empty()) {
      char title[CJVShortcut::kMaxTitle + 1];
      jv::MakeTitleFromUrl(m_url.c_str(), title, sizeof title);
      SetTitle(title, true);
    }
    return true;
  }
  // On success this sets the record id, and its own save does nothing while the site has no path.
  // The id is what tells success below, so it must be 0 beforehand, as SetDefaults leaves it.
  AddSiteToDatabase(this);
  if (m_recordId == 0) return false;
  const std::string prefix = jv::DeskString(jv::IDS_SHORTCUT_PREFIX);
  // Adds the prefix unless the title already begins with it, so it is not doubled.
  SetName(GetTitle().rfind(prefix, 0) == 0 ? GetTitle() : prefix + GetTitle());
  if (SaveInFolder({})) return true;
  // Takes the record back, so that the database does not keep a site that has no file.
  DeleteSiteFromDatabase(this);
  return false;
}

// Path and file name are set before the write and stay set if it fails, so a later
// WriteSettingsFile goes to the same path.
bool CSite::SaveInFolder(const std::string& folder) {
  SetFullPath(MakeUniqueName(folder));
  SetFileName(GetItemName() + "." + GetItemExtension());
  return WriteSettingsFileTo(GetFullPath());
}

bool CSite::ImportShortcutFile(const std::string& path) {
  // Must come before SetUrl, since the defaults put the start page in the address. Of the
  // shortcut's contents only the address is taken; the shortcut itself is not changed.
  SetDefaults();
  std::string url;
  jv::ReadIniString(Section(jv::IDS_INTERNET_SHORTCUT_SECTION), kUrl, &url, "", path);
  SetUrl(url);
  std::string title = path.substr(path.rfind('/') + 1);
  // The length test keeps the subtraction from wrapping below zero. "Zoo.URL" becomes the title
  // "Zoo", and a name of just ".url" leaves an empty title.
  if (title.size() >= 4 && AsciiLower(title.substr(title.size() - 4)) == ".url") {
    title.resize(title.size() - 4);
  }
  SetTitle(title, true);
  return CreateItem({});
}

// The code runs opposite to the level: 0, 1 and 2 give 3, 2 and 1, and any other level gives 0.
// The built-in default level 2 thus becomes code 1.
int CSite::GetAccessCode() const {
  switch (m_accessLevel) {
    case 0:
      return 3;
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return 0;
  }
}

// The members say what is allowed and the record says what is blocked, so each flag is turned
// round. CSiteDatabase::UpdateSiteData compares these five fields one by one; a field added here
// needs a comparison there, or a change in it alone would not reach an existing record.
SiteData CSite::GetSiteData() const {
  SiteData data{};
  data.accessCode = GetAccessCode();
  data.urlLevel = m_directoryLevel;
  data.formsBlocked = m_formsAllowed == 0;
  data.scriptsBlocked = m_scriptsAllowed == 0;
  data.javaBlocked = m_javaAllowed == 0;
  return data;
}

// With apply false the scope stays at the earlier level until ApplyUrlDirectoryLevel runs. The
// level is stored as given, even if the address has fewer directories.
void CSite::SetUrlDirectoryLevel(int level, bool apply) {
  m_directoryLevel = level;
  if (apply) ApplyUrlDirectoryLevel(level);
}

int CSite::ApplyUrlDirectoryLevel(int level) {
  return GetDirectoryUrl(m_url, level, &m_scope);
}

int CSite::GetDirectoryUrl(const std::string& url, int level, std::string* out) {
  webfilter::UrlParser parser;
  parser.set(url.c_str(), 0);
  return CutToLevel(parser, url.size(), level, out);
}

int CSite::FindUrlDirectoryLevel(std::string url, std::string scope) const {
  // The site's own pair is used only when both are empty. If just one is missing, the tests below
  // give 0.
  if (url.empty() && scope.empty()) {
    url = m_url;
    scope = m_scope;
  }
  url = AsciiLower(url);
  scope = AsciiLower(scope);
  // A scope that is not a true beginning of the address cannot come from cutting it, so the search
  // is skipped. The result 0 stands both for no match and for a match at level 0, and a caller
  // cannot tell them apart.
  if (scope.empty() || url.size() < scope.size() || url == scope || url.rfind(scope, 0) != 0) {
    return 0;
  }
  webfilter::UrlParser parser;
  parser.set(url.c_str(), 0);
  std::string cut;
  for (int level = 0; level < kLevelsTried; ++level) {
    CutToLevel(parser, url.size(), level, &cut);
    if (cut == scope) return level;
  }
  return 0;
}

bool CSite::IsBrowserInstalled() {
  return ::access((jv::GetInstallPath() + "jbrowser").c_str(), X_OK) == 0;
}

bool CSite::IsTcpIpInstalled() {
  // The check is off unless the setting turns it on.
  if (ReadGeneralInt(jv::IDS_ENABLE_TCPIP_CHECK, 0) == 0) return true;
  // Being able to create an IPv4 socket is taken as proof of TCP/IP. Nothing is connected, and the
  // descriptor closes itself on return.
  const jv::ScopedFd probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  return static_cast<bool>(probe);
}

int CSite::CheckConnectionType() {
  // Asked first, so that the system's connection is not looked at when this setting is on.
  if (ReadGeneralInt(jv::IDS_AOL_BEING_USED, 0) != 0) return 0;
  const int flags = ConnectionState();
  // A home computer is on a network unless a parent says otherwise.
  const int setting = ReadGeneralInt(jv::IDS_INTERNET_CONNECTION_TYPE, 0);
  // With the default setting 0 a LAN passes and a modem gives 1; with setting 1 a modem passes and
  // a LAN gives 2. Unknown or absent connections carry neither flag and give 0. If a source
  // reports both flags, the modem is tested first.
  if ((flags & kConnectionModem) && setting != 1) return 1;
  if ((flags & kConnectionLan) && setting != 0) return 2;
  return 0;
}

int CSite::ConnectionState() {
  return ConnectionSource() ? ConnectionSource()() : 0;
}

// An empty function brings the system's own source back, so the stored one can be called at any
// time. SetMessageShower does the same.
void CSite::SetConnectionStateSource(std::function<int()> source) {
  ConnectionSource() = source ? std::move(source) : SystemConnectionFlags;
}

void CSite::SetMessageShower(MessageShower shower) {
  Shower() = shower ? std::move(shower) : ShowSystemMessage;
}

// True means that the checks passed; the result of the launch is not looked at. The first two
// messages use the plain box for a child as well.
bool CSite::OpenInBrowser(const std::string& switches, bool adult) {
  if (!IsBrowserInstalled()) {
    Shower()(jv::IDS_BROWSER_NOT_INSTALLED, false);
    return false;
  }
  if (!IsTcpIpInstalled()) {
    Shower()(jv::IDS_TCPIP_NOT_CONFIGURED, false);
    return false;
  }
  const int conflict = CheckConnectionType();
  switch (conflict) {
    case 0:
      if (m_browser) {
        // The start page becomes this site's address in memory, so a later save would write it to
        // the file.
        if (m_url.empty()) SetUrl(StartPage());
        m_browser->SetArguments(switches);
        m_browser->Launch(adult, nullptr, m_url);
      }
      return true;
    case 1:
    case 2: {
      // A modem the settings do not expect tells of the LAN setting, and the other way round.
      if (adult) {
        Shower()(conflict == 1 ? jv::IDS_LAN_CONFLICT : jv::IDS_MODEM_CONFLICT, false);
      } else {
        Shower()(jv::IDS_CHILD_NO_CONNECTION, true);
      }
      return false;
    }
    default:
      return false;
  }
}

// Acts on the browser item of this site, while EndRunningBrowser finds a browser through its DDE
// service, whoever started it.
bool CSite::CloseBrowser() {
  return m_browser && m_browser->CloseProcess();
}

bool IsBrowserRunning() {
  // The connection is a mere test and is dropped as soon as the comparison is made.
  return jv::DdeClient::connect(kBrowserService, kBrowserTopic) != nullptr;
}

void EndRunningBrowser() {
  const std::unique_ptr<jv::DdeClient> browser =
      jv::DdeClient::connect(kBrowserService, kBrowserTopic);
  const pid_t pid = browser ? browser->serverPid() : 0;
  // The test matters because kill with 0 would signal this program's own process group, and a
  // negative number another group. The signal is sent without waiting, so the browser may still be
  // running on return.
  if (pid > 0) ::kill(pid, SIGTERM);
}
