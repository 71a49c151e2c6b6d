// A desk item for a web site: an Internet shortcut (.url INI file) in the base list, with the
// settings the web filter applies to the site (how much of it is allowed, scripts, forms,
// Java) and the site's record in the site database. A site opens in the children's browser
// after the checks of the computer's Internet set-up.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "CJVShortcut.h"
#include "Sitedb.h"

class CApp;

class JVWSSHARED_EXPORT CSite : public CJVShortcut {
 public:
  static const CRuntimeClass classCSite;

  // The computer's connection as the system reports it: its transport, or none at all.
  enum ConnectionFlags { kConnectionModem = 1, kConnectionLan = 2, kConnectionNone = 4 };
  // How the site's messages are shown: a plain box for an adult, a picture box for a child.
  using MessageShower = std::function<void(unsigned messageId, bool child)>;

  CSite();
  ~CSite() override;
  const CRuntimeClass* GetRuntimeClass() const override;

  int GetDefaultIconID() const override;
  void SetIconFile(const std::string& file, int index) override;
  // The icon "IconFile" and "IconIndex" of the site's file name (by default the site file
  // itself, which holds none).
  QIcon ExtractItemIcon() override;
  void WriteOrder() override;
  void ReadSettingsFile() override;
  void WriteSettingsFile() override;
  void SetDefaults() override;

  // From an existing site file, or, with an empty path, a new site the database must take
  // first (false when it refuses it, or when its file cannot be written: then the database
  // forgets it again).
  bool CreateItem(const std::string& path);
  // False when the site's file cannot be written.
  bool SaveInFolder(const std::string& folder);
  // A site from a system Internet shortcut.
  bool ImportShortcutFile(const std::string& path);
  // Every setting in one rewrite of the file; false when it cannot be written.
  bool WriteSettingsFileTo(const std::string& path);

  const std::string& GetUrl() const { return m_url; }
  void SetUrl(const std::string& url);
  const std::string& GetScope() const { return m_scope; }
  int GetAccessCode() const;
  static bool IsFlagSet(int value) { return value != 0; }
  void SetUrlDirectoryLevel(int level, bool apply);
  int GetUrlDirectoryLevel() const { return m_directoryLevel; }
  int ApplyUrlDirectoryLevel(int level);
  // The level at which `url`, cut, gives `scope` (both empty: the site's own); 0 when none.
  int FindUrlDirectoryLevel(std::string url, std::string scope) const;
  // `url` cut to the directory `level` levels above its page (ending in '/') into `out`: the
  // level reached, -1 without scheme or host.
  static int GetDirectoryUrl(const std::string& url, int level, std::string* out);
  // What the database keeps of the site.
  SiteData GetSiteData() const;

  bool OpenInBrowser(const std::string& switches, bool adult);
  bool CloseBrowser();
  CApp* GetBrowserItem() const { return m_browser.get(); }

  // The browser is installed: <install>/jbrowser exists and may be run.
  static bool IsBrowserInstalled();
  static bool IsTcpIpInstalled();
  // 0 no conflict (or the AOL software connects), 1 modem conflict, 2 LAN conflict, 3 the
  // state cannot be had (never on this system).
  static int CheckConnectionType();
  // The system's connection flags, from the source that tests and hosts without network
  // information set.
  static int ConnectionState();
  static void SetConnectionStateSource(std::function<int()> source);
  static void SetMessageShower(MessageShower shower);

  int m_accessLevel = 2;
  int m_recordId = 0;
  int m_formsAllowed = 0;
  int m_scriptsAllowed = 0;
  int m_javaAllowed = 1;

 private:
  std::string m_url;
  std::string m_scope;
  int m_directoryLevel = 0;
  std::string m_browserPath;
  std::unique_ptr<CApp> m_browser;
};

JVWSSHARED_EXPORT bool IsBrowserRunning();
// Ends the children's browser that serves its DDE service as the session ends a program: it
// closes its windows, tells the desk the time used and, the last one, stops the proxy host.
JVWSSHARED_EXPORT void EndRunningBrowser();
