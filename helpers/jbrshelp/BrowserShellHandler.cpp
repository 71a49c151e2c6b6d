#include "BrowserShellHandler.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "AsciiCase.h"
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

// The types of the shell's open commands that have an XDG form.
constexpr const char* kTypes[] = {"text/html", "x-scheme-handler/http", "x-scheme-handler/https"};
constexpr const char* kDefaults = "Default Applications";
constexpr const char* kEntryGroup = "Desktop Entry";
constexpr const char* kShellState = "ShellState";

// The user's lists as they were: their bytes (REG_BINARY), or REG_NONE for a missing one.
const std::string kSavedListsKey = std::string(kBrowserKey) + "\\ShellLists";

// A list's bytes; none when it is missing.
using ListBytes = std::optional<std::string>;

// The list as it is; no value when it exists but cannot be read (then it is left alone).
std::optional<ListBytes> readList(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return ListBytes();
  if (ec || status.type() != fs::file_type::regular) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return ListBytes(bytes.str());
}

// Sets (ours) or removes each of the types as `from` has them.
std::string withDefaults(const std::string& text, const std::optional<KeyFile>& from) {
  KeyFile apps = KeyFile::parse(text);
  for (const char* type : kTypes) {
    std::optional<std::string> value =
        from ? from->value(kDefaults, type) : std::string(BrowserShellHandler::kDesktopEntry) + ";";
    if (value)
      apps.setValue(kDefaults, type, *value);
    else
      apps.removeKey(kDefaults, type);
  }
  return apps.text();
}

std::string withOurs(const ListBytes& list) {
  return withDefaults(list.value_or(""), std::nullopt);
}

std::optional<ListBytes> savedList(RegistryStore& store, const std::string& name) {
  RegValue saved;
  if (store.queryValue(Hive::LocalMachine, kSavedListsKey, name, saved) != REG_OK)
    return std::nullopt;
  if (saved.type == REG_NONE) return ListBytes();
  return ListBytes(std::string(saved.data.begin(), saved.data.end()));
}

bool saveList(RegistryStore& store, const std::string& name, const ListBytes& list) {
  const std::vector<uint8_t> bytes =
      list ? std::vector<uint8_t>(list->begin(), list->end()) : std::vector<uint8_t>();
  return store.setValue(Hive::LocalMachine, kSavedListsKey, name, list ? REG_BINARY : REG_NONE,
                        bytes) == REG_OK;
}

// Gives `file` back as `saved` holds it: exactly, while it is as registering left it;
// otherwise only the three defaults, and the rest as it is now.
bool giveBack(const fs::path& file, const ListBytes& saved) {
  AtomicFileLock lock(file);
  const std::optional<ListBytes> now = readList(file);
  if (!lock.held() || !now) return false;
  if (!*now && !saved) return true;  // gone again meanwhile, as it was
  if (now->value_or("") == withOurs(saved)) {
    std::error_code ec;
    return saved ? WriteFileAtomically(file, *saved) : fs::remove(file, ec) || !ec;
  }
  return WriteFileAtomically(file,
                             withDefaults(now->value_or(""), KeyFile::parse(saved.value_or(""))));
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

std::vector<fs::path> BrowserShellHandler::mimeAppsFiles() {
  std::vector<fs::path> files;
  const fs::path folder = XdgFolders::configHome();
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  std::istringstream names(desktops ? desktops : "");
  for (std::string name; std::getline(names, name, ':');) {
    if (name.empty() || name.find('/') != std::string::npos) continue;
    const fs::path file = folder / (asciiLower(name) + "-mimeapps.list");
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  files.push_back(folder / "mimeapps.list");
  return files;
}

fs::path BrowserShellHandler::desktopEntryFile() {
  return XdgFolders::dataHome() / "applications" / kDesktopEntry;
}

bool BrowserShellHandler::registerHandler() {
  CRegistryKey browser;
  if (browser.Open(Hive::LocalMachine, kBrowserKey) != REG_OK) return false;
  const std::vector<fs::path> files = mimeAppsFiles();
  std::error_code ec;
  fs::create_directories(XdgFolders::configHome(), ec);
  std::vector<AtomicFileLock> locks;
  locks.reserve(files.size());
  std::vector<ListBytes> lists;
  for (const fs::path& file : files) {
    locks.emplace_back(file);
    std::optional<ListBytes> list = readList(file);
    if (!locks.back().held() || !list) return false;
    lists.push_back(std::move(*list));
  }

  // Each list is saved as the user had it once, until it is given back.
  RegistryStore& store = RegistryStore::forDataRoot();
  for (size_t n = 0; n < files.size(); ++n) {
    const std::string name = files[n].filename().string();
    if (!savedList(store, name) && !saveList(store, name, lists[n])) return false;
  }
  if (browser.SetDWordValue(1, kShellState, REG_DWORD) != REG_OK) return false;

  if (!writeDesktopEntry()) return false;
  for (size_t n = 0; n < files.size(); ++n) {
    if (!WriteFileAtomically(files[n], withOurs(lists[n]))) return false;
  }
  return true;
}

bool BrowserShellHandler::unregisterHandler() {
  CRegistryKey browser;
  if (browser.Open(Hive::LocalMachine, kBrowserKey) != REG_OK) return false;
  RegistryStore& store = RegistryStore::forDataRoot();
  std::vector<std::string> names;
  store.enumValues(Hive::LocalMachine, kSavedListsKey, names);
  for (const std::string& name : names) {
    const std::optional<ListBytes> saved = savedList(store, name);
    if (!saved || !giveBack(XdgFolders::configHome() / name, *saved)) return false;
    store.deleteValue(Hive::LocalMachine, kSavedListsKey, name);
  }
  if (browser.SetDWordValue(0, kShellState, REG_DWORD) != REG_OK) return false;
  store.deleteKey(Hive::LocalMachine, kSavedListsKey);
  std::error_code ec;
  fs::remove(desktopEntryFile(), ec);
  return true;
}

}  // namespace jv
