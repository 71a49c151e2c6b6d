/*
 * Points the process at a new temporary folder through an environment variable and the working
 * folder, then opens the database; the destructor undoes this in reverse. Both are process-wide,
 * so two of these objects must not overlap.
 */
#include "NetTestFolder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "IniDatabaseFunctions.h"
#include "MIQIPInformation.h"

NetTestFolder::NetTestFolder() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "upqnet-XXXXXX").string();
  // mkdtemp replaces the X's inside `pattern`, which therefore has to be writable.
  path_ = mkdtemp(pattern.data());
  setenv("JOYVALE_ROOT", path_.c_str(), 1);
  std::filesystem::current_path(path_);
  CreateDataBaseObject();
}

NetTestFolder::~NetTestFolder() {
  MIQIPInformation::destroy();
  ReleaseDataBaseObject();
  // The working folder is left before it is deleted.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

void NetTestFolder::setTcpip(const char* key, const std::string& value) {
  SetValue("TCPIP", key, value.c_str());
}

std::string NetTestFolder::tcpip(const char* key) {
  LiteString value;
  GetValueString("TCPIP", key, value);
  return value.getStr();
}

std::string NetTestFolder::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void NetTestFolder::write(const std::filesystem::path& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so other processes can read the full
  // text at once.
  std::ofstream(file, std::ios::binary) << text;
}
