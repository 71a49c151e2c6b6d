/*
 * Keeps the settings as sections in a skip list and moves them between memory and the file. load
 * splits the file into headers and key lines, unescapes them and fills the sections; store writes
 * the sections out again with escaped names and hands the text to replaceFile. Reads and changes
 * look up their section through section(), which makes a missing one only when asked to.
 */
#include "_IniDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "FrameworkLog.h"
#include "IniDatabaseLock.h"
#include "IniEscape.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"

namespace {

// A null section or key thus means the one with the empty name.
const char* orEmpty(const char* text) {
  return text ? text : "";
}

// The order of the skip list: positive when the section sorts after name, negative when it sorts
// before.
int compareName(const char* name, const _IniDatabaseSection* section) {
  return std::strcmp(section->name().getStr(), name);
}

std::string_view trimmed(std::string_view text) {
  // The cast is needed because isspace is undefined for negative char values.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Writes all of `text` to a new file beside `path` and renames it over `path`. The new file
// takes the mode of the one it replaces.
bool replaceFile(const std::string& path, const std::string& text) {
  // The same directory means the same file system, which rename needs to replace the file in one
  // step.
  std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  ::unlink(temporary.c_str());  // left by an earlier process of the same id
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat old;
  // When stat fails there is no old mode to copy, and the new file keeps the one open gave it.
  bool ok = ::stat(path.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A write may take only part of the text, so the loop goes on from done. An interrupted write
    // is tried again; any other failure, or a write of 0 bytes, ends the loop.
    ok = n > 0 || (n < 0 && errno == EINTR);
    if (n > 0) done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  ok = ok && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even after an earlier failure.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

std::recursive_mutex& IniDatabaseLock() {
  // Recursive because setValue holds the lock while it calls store, which takes it again.
  static std::recursive_mutex lock;
  return lock;
}

_IniDatabase::_IniDatabase(const char* fileName) : sections_(compareName), fileName_(fileName) {
  load();
}

_IniDatabase::~_IniDatabase() {
  store();
}

// Takes no lock itself, so the caller must hold it.
_IniDatabaseSection* _IniDatabase::section(const char* name, bool create) {
  _IniDatabaseSection* found = sections_.find(orEmpty(name));
  if (!found && create) {
    found = new _IniDatabaseSection(orEmpty(name));
    sections_.insert(found, found->name().getStr());
  }
  return found;
}

int _IniDatabase::setValue(const char* section, const char* key, const char* value, int store) {
  // Held over both the change and the write, so no other thread's change comes between them.
  std::lock_guard lock(IniDatabaseLock());
  this->section(section, true)->setValue(orEmpty(key), value);
  if (store) this->store();
  return 1;
}

int _IniDatabase::setValue(const char* section, const char* key, int value, int store) {
  return setValue(section, key, std::to_string(value).c_str(), store);
}

int _IniDatabase::setValue(const char* section, const char* key, double value, int store) {
  // The longest result has 24 characters, as in -1.7976931348623157e+308. A value of 0.1 is
  // written as 0.10000000000000001.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);  // reads back exactly with atof
  return setValue(section, key, text, store);
}

LiteString _IniDatabase::getValue(const char* section, const char* key) {
  return getValue(section, key, "");
}

LiteString _IniDatabase::getValue(const char* section, const char* key, const char* defaultValue) {
  std::lock_guard lock(IniDatabaseLock());
  const _IniDatabaseSection* found = this->section(section, false);
  return found ? found->getValue(orEmpty(key)) : LiteString(defaultValue);
}

int _IniDatabase::getIntValue(const char* section, const char* key, int defaultValue) {
  std::lock_guard lock(IniDatabaseLock());
  const _IniDatabaseSection* found = this->section(section, false);
  return found ? static_cast<int>(found->getValue(orEmpty(key)).value()) : defaultValue;
}

double _IniDatabase::getDoubleValue(const char* section, const char* key, double defaultValue) {
  std::lock_guard lock(IniDatabaseLock());
  const _IniDatabaseSection* found = this->section(section, false);
  return found ? std::atof(found->getValue(orEmpty(key))) : defaultValue;
}

int _IniDatabase::getBooleanValue(const char* section, const char* key, int defaultValue) {
  std::lock_guard lock(IniDatabaseLock());
  const _IniDatabaseSection* found = this->section(section, false);
  return found ? found->getValue(orEmpty(key)).value() != 0 : defaultValue;
}

int _IniDatabase::exists(const char* section, const char* key) {
  std::lock_guard lock(IniDatabaseLock());
  const _IniDatabaseSection* found = this->section(section, false);
  return found && found->exists(orEmpty(key));
}

_IniDatabaseSection::Entries* _IniDatabase::keys(const char* section) {
  std::lock_guard lock(IniDatabaseLock());
  _IniDatabaseSection* found = this->section(section, false);
  // The lock ends with this call but the pointer leads to the live entries, so a caller walking
  // them must hold IniDatabaseLock() itself.
  return found ? &found->entries() : nullptr;
}

int _IniDatabase::store() {
  std::lock_guard lock(IniDatabaseLock());
  std::ostringstream text;
  Sections::Iterator it(sections_);
  for (const _IniDatabaseSection* s = it.first(); s; s = it.next()) {
    text << '[' << IniEscape(s->name().getStr()) << "]\r\n";
    s->store(text);
    text << "\r\n";
  }
  // A failure leaves the settings in memory untouched, so a later store can write them.
  if (!replaceFile(fileName_.getStr(), text.str())) {
    LogError("_IniDatabase::store() Data Base File Error %s", fileName_);
  }
  return 1;
}

int _IniDatabase::load() {
  std::lock_guard lock(IniDatabaseLock());
  LogWhenWanted(miqLogOptions, MIQRecord::TYPE_GENERAL, 0, "_IniDatabase::load() Loading %s",
                fileName_);
  std::ifstream in(fileName_.getStr(), std::ios::binary);
  if (!in) {
    LogError("_IniDatabase::load() Read Database error %s", fileName_);
    return 1;
  }
  // Stays null until the first header; key lines before it are dropped.
  _IniDatabaseSection* current = nullptr;
  for (std::string line; std::getline(in, line);) {
    std::string_view text(line);
    size_t close = text.find(']');
    // In "[Proxy]" the bracket is found at 6, so the name is the 5 characters from 1. Anything
    // after the bracket is ignored.
    if (text.starts_with('[') && close != std::string_view::npos) {
      // A repeated header adds its keys to the section of that name.
      current = section(IniUnescape(text.substr(1, close - 1)).c_str(), true);
    } else if (size_t equals = text.find('='); equals != std::string_view::npos) {
      // The split is at the first "=", so "a=b=c" gives key "a" and value "b=c".
      std::string key = IniUnescape(trimmed(text.substr(0, equals)));
      // Trimming also removes the CR that getline leaves from the CR LF line ends. It comes before
      // unescaping, so blanks that unescaping produces are kept.
      std::string value = IniUnescape(trimmed(text.substr(equals + 1)));
      // Names only: a value may be a password.
      LogWhenWanted(miqTraceOptions, MIQRecord::TYPE_DEVELOP, 0, "_IniDatabase::load() key = '%s'",
                    key.c_str());
      if (current) current->setValue(key.c_str(), value.c_str());
    }
  }
  return 1;
}

List<LiteString> _IniDatabase::sectionNames() const {
  List<LiteString> names;
  // first() gives null when there are no sections, and the list is then empty.
  Sections::Iterator it(sections_);
  for (_IniDatabaseSection* s = it.first(); s; s = it.next()) names.push_back(s->name());
  return names;
}
