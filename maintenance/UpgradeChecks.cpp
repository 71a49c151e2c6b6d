/*
 * Answers the questions the upgrade asks of the system, mostly by reading the local machine hive
 * of the registry store. The small helpers turn a failed lookup into an empty text or false, so
 * the public functions treat missing data as "not there" and not as an error. RegisterUninstaller
 * is the one function that writes. SplitWindowsCommandLine stands apart and works on its argument
 * alone.
 */
#include "UpgradeChecks.h"

#include <sys/stat.h>

#include <algorithm>

#include "AsciiCase.h"
#include "LegacyIni.h"
#include "OldEditionRemoval.h"
#include "ProductSettings.h"
#include "RegistryStore.h"
#include "SystemFolders.h"

namespace jv::maint {
namespace {

constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";

// A missing value and an empty one both give "", so callers cannot tell them apart.
std::string QueryString(const std::string& key, const std::string& name) {
  std::string value;
  if (RegistryStore::forDataRoot().queryString(Hive::LocalMachine, key, name, value) != REG_OK) {
    return {};
  }
  return value;
}

bool KeyExists(const std::string& key) {
  return RegistryStore::forDataRoot().openKey(Hive::LocalMachine, key) == REG_OK;
}

bool HasValues(const std::string& key) {
  std::vector<std::string> names;
  return RegistryStore::forDataRoot().enumValues(Hive::LocalMachine, key, names) == REG_OK &&
         !names.empty();
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// At most nine digits pass, so std::stol cannot overflow even where long has 32 bits. An empty
// part is no number.
bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() < 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string FindOldProgramFolder() {
  const std::string product = "Software\\Quorly\\Joyvale Hearthline";
  std::string key;
  // The key's existence alone decides: once the 1.5 key is there, the 1.2 key is not consulted,
  // even if "Install Path" is missing.
  if (KeyExists(product + "\\1.5")) {
    key = product + "\\1.5";
  } else if (KeyExists(product + "\\1.2")) {
    key = product + "\\1.2";
  } else {
    return {};
  }
  std::string value = QueryString(key, "Install Path");
  std::replace(value.begin(), value.end(), '\\', '/');
  if (value.empty()) return {};
  // "C:\Joyvale\JOYVALE.EXE" has become "C:/Joyvale/JOYVALE.EXE" by now; it is cut to
  // "C:/Joyvale/" and returned as "C:/Joyvale". A bare program name without a separator gives an
  // empty result.
  if (value.size() >= 3 && asciiUpper(value.substr(value.size() - 3)) == "EXE") {
    const size_t slash = value.rfind('/');
    value = slash == std::string::npos ? std::string() : value.substr(0, slash + 1);
  }
  return StripTrailingSeparators(value);
}

std::optional<std::string> FindCurrentProgramFolder() {
  std::string bytes;
  if (QueryProductValue("", "Install Path", &bytes) != REG_OK) return std::nullopt;
  const std::string folder = StripTrailingSeparators(SettingText(bytes));
  // These tests guarantee a '/' with a name after it, which UpgradeFlow::Start relies on when it
  // cuts off the last folder.
  if (folder.empty() || folder[0] != '/' || folder == "/" || !IsFolder(folder)) {
    return std::nullopt;
  }
  return folder;
}

void RegisterUninstaller(const std::string& programFolder) {
  const std::string key = std::string(kCurrentVersion) + "Uninstall\\Joyvale Surfkeep";
  if (!KeyExists(key)) return;
  RegistryStore::forDataRoot().setString(Hive::LocalMachine, key, "UninstallString",
                                         programFolder + "/JVUn.exe");
}

bool IsVersionAtLeast(const std::string& required, const std::string& installed) {
  const std::vector<std::string> want = SplitText(required, '.');
  const std::vector<std::string> have = SplitText(installed, '.');
  for (size_t i = 0; i < std::min(want.size(), have.size()); ++i) {
    if (want[i] == have[i]) continue;
    // The first differing part decides. Required "4.10" against installed "4.9" gives 10 < 9, so
    // false, where a text comparison would say true.
    if (IsNumber(want[i]) && IsNumber(have[i])) return std::stol(want[i]) < std::stol(have[i]);
    return want[i] < have[i];
  }
  return true;
}

bool IsBrowserVersionAtLeast(const std::string& required) {
  const std::string version = QueryString("SOFTWARE\\Microsoft\\Internet Explorer", "Version");
  return !version.empty() && IsVersionAtLeast(required, version);
}

bool IsRebootPending(const std::string& rebootFlag) {
  RegistryStore& store = RegistryStore::forDataRoot();
  RegValue value;
  bool pending =
      store.queryValue(Hive::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                       "PendingFileRenameOperations", value) == REG_OK;
  if (auto wininit = LegacyIni::Load(GetWindowsFolder() + "/wininit.ini")) {
    pending = pending || !wininit->Keys("Rename").empty();
  }
  struct stat info;
  pending = pending || ::stat(rebootFlag.c_str(), &info) == 0;
  std::vector<std::string> subkeys;
  // A key that exists but is empty does not count as pending.
  pending = pending || HasValues(std::string(kCurrentVersion) + "RunOnce") ||
            HasValues(std::string(kCurrentVersion) + "RunServicesOnce") ||
            (store.enumSubkeys(Hive::LocalMachine, std::string(kCurrentVersion) + "RunOnceEx",
                               subkeys) == REG_OK &&
             !subkeys.empty());
  return pending;
}

std::vector<std::string> SplitWindowsCommandLine(const std::string& line) {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      size_t slashes = 0;
      while (i < line.size() && line[i] == '\\') ++slashes, ++i;
      // Before a quote, each pair of backslashes gives one, and an odd one left over makes the
      // quote literal: three and a quote give \" in the argument, while two and a quote give one
      // backslash and switch quoting.
      if (i < line.size() && line[i] == '"') {
        current.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          current += '"';
        } else {
          quoted = !quoted;
        }
      } else {
        current.append(slashes, '\\');
        // The run ended on a character not yet handled; stepping back lets the loop's ++i land on
        // it.
        --i;
      }
      inArgument = true;
    } else if (c == '"') {
      quoted = !quoted;
      // Set even when nothing follows, so that "" yields an empty argument.
      inArgument = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArgument) args.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  // An unclosed quote runs to the end of the line, and its argument is still kept.
  if (inArgument) args.push_back(current);
  return args;
}

}  // namespace jv::maint
