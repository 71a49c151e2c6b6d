#include "BrowserShellHandler.h"

#include <optional>
#include <system_error>

#include "AtomicFile.h"
#include "CRegistryKey.h"
#include "DataRoot.h"
#include "ExecLine.h"
#include "KeyFile.h"
#include "RegistryStore.h"
#include "ShellKeys.h"
#include "XdgFolders.h"

namespace jv {
namespace {

namespace fs = std::filesystem;

// A shell open command with an XDG form: its saved name and the type it stands for.
struct ShellRow {
  const char* savedName;
  const char* mimeType;
};

constexpr ShellRow kRows[] = {
    {"htmlfile_shell_open_command", "text/html"},
    {"http_shell_open_command", "x-scheme-handler/http"},
    {"https_shell_open_command", "x-scheme-handler/https"},
};

constexpr const char* kDefaults = "Default Applications";
constexpr const char* kEntryGroup = "Desktop Entry";

// The file's entries: empty when it does not exist, none when it exists but cannot be read
// (then it is left as it is).
std::optional<KeyFile> loadMimeApps(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return KeyFile::parse("");
  if (ec || status.type() != fs::file_type::regular) return std::nullopt;
  return KeyFile::load(file);
}

// "Install Path" of the product key; the data root's install folder when it is not set.
fs::path productInstallPath() {
  CRegistryKey product;
  char text[260] = "";
  uint32_t length = sizeof text;
  if (product.Open(Hive::LocalMachine, kProductKey) == REG_OK &&
      product.QueryStringValue(text, "Install Path", &length) == REG_OK && text[0] != '\0') {
    return text;
  }
  return installPath();
}

// Our entry: its command is jvddeexec of the install folder with the address to open.
bool writeDesktopEntry() {
  std::string command = ExecLine::join({(productInstallPath() / "jvddeexec").string()}) + " %u";
  KeyFile entry = KeyFile::parse("");
  entry.setValue(kEntryGroup, "Type", "Application");
  entry.setValue(kEntryGroup, "Name", "Navigateur Joyvale");
  entry.setValue(kEntryGroup, "Exec", KeyFile::escape(command));
  entry.setValue(kEntryGroup, "MimeType",
                 "text/html;x-scheme-handler/http;x-scheme-handler/https;");
  entry.setValue(kEntryGroup, "NoDisplay", "true");
  fs::path file = BrowserShellHandler::desktopEntryFile();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return WriteFileAtomically(file, entry.text());
}

}  // namespace

fs::path BrowserShellHandler::mimeAppsFile() {
  return XdgFolders::configHome() / "mimeapps.list";
}

fs::path BrowserShellHandler::desktopEntryFile() {
  return XdgFolders::dataHome() / "applications" / kDesktopEntry;
}

bool BrowserShellHandler::registerHandler() {
  CRegistryKey browser;
  if (browser.Open(Hive::LocalMachine, kBrowserKey) != REG_OK) return false;
  fs::path file = mimeAppsFile();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  AtomicFileLock lock(file);
  std::optional<KeyFile> apps = loadMimeApps(file);
  if (!lock.held() || !apps) return false;

  // The user's own defaults are saved once, until they are given back.
  uint32_t state = 0;
  if (browser.QueryDWordValue(&state, "ShellState") != REG_OK || state == 0) {
    RegistryStore& store = RegistryStore::forDataRoot();
    for (const ShellRow& row : kRows) {
      store.setString(Hive::LocalMachine, kBrowserKey, row.savedName,
                      apps->value(kDefaults, row.mimeType).value_or(""));
    }
    if (browser.SetDWordValue(1, "ShellState", REG_DWORD) != REG_OK) return false;
  }

  if (!writeDesktopEntry()) return false;
  for (const ShellRow& row : kRows) {
    apps->setValue(kDefaults, row.mimeType, std::string(kDesktopEntry) + ";");
  }
  return WriteFileAtomically(file, apps->text());
}

bool BrowserShellHandler::unregisterHandler() {
  CRegistryKey browser;
  if (browser.Open(Hive::LocalMachine, kBrowserKey) != REG_OK) return false;
  fs::path file = mimeAppsFile();
  AtomicFileLock lock(file);
  std::optional<KeyFile> apps = loadMimeApps(file);
  if (!lock.held() || !apps) return false;

  RegistryStore& store = RegistryStore::forDataRoot();
  bool restored = false;
  for (const ShellRow& row : kRows) {
    std::string saved;
    if (store.queryString(Hive::LocalMachine, kBrowserKey, row.savedName, saved) != REG_OK) {
      continue;
    }
    if (saved.empty()) {
      apps->removeKey(kDefaults, row.mimeType);  // the user had none
    } else {
      apps->setValue(kDefaults, row.mimeType, saved);
    }
    restored = true;
  }
  if (restored && !WriteFileAtomically(file, apps->text())) return false;

  if (browser.SetDWordValue(0, "ShellState", REG_DWORD) != REG_OK) return false;
  for (const ShellRow& row : kRows)
    store.deleteValue(Hive::LocalMachine, kBrowserKey, row.savedName);
  std::error_code ec;
  fs::remove(desktopEntryFile(), ec);
  return true;
}

}  // namespace jv
