/*
 * Identifies proxy logins by the credentials text sent with a request: the text is taken from the
 * header, looked up in the table, or decoded and checked against the users' file. A successful
 * check only makes the entry; the table changes when the caller adds it. One process-wide object
 * holds this state.
 */
#include "MIQUserData.h"

#include "Base64Decode.h"
#include "IniDatabaseFunctions.h"
#include "MIQConstants.h"
#include "_DocumentInfo.h"

namespace {

std::unique_ptr<MIQUserData> userData;

}  // namespace

MIQUserData* MIQUserData::current() {
  return userData.get();
}

std::vector<std::string> MIQUserData::credentialsOf(_DocumentInfo& facts) {
  List<LiteString> values;
  facts.getValueByKey("Proxy-Authorization", values, LOCATION_REQUEST);
  std::vector<std::string> credentials;
  for (const LiteString& value : values) {
    // For "Basic dTpw" word 1 is the scheme, compared in lower case, and everything from word 2 on
    // is the credentials.
    if (LiteString::lowerCase(LiteString::word(value, 1)) != "basic") continue;
    credentials.emplace_back(LiteString::subWord(value, 2, -1).getStr());
  }
  return credentials;
}

MIQLoginEntry* MIQUserData::find(const std::string& credentials) {
  auto found = logins_.find(credentials);
  return found == logins_.end() ? nullptr : found->second.get();
}

void MIQUserData::add(std::unique_ptr<MIQLoginEntry> entry) {
  std::string key = entry->credentials;
  // An entry already held under these credentials is deleted here, which ends any pointer to it
  // that find() gave out.
  logins_[key] = std::move(entry);
}

void MIQUserData::remove(const std::string& credentials) {
  logins_.erase(credentials);
}

std::unique_ptr<MIQLoginEntry> MIQUserData::check(const std::string& credentials) {
  std::string decoded;
  Base64Decode(credentials, decoded);
  // The first colon divides: "ann:a:b" gives the user "ann" and the password "a:b".
  size_t colon = decoded.find(':');
  if (colon == std::string::npos) return nullptr;
  auto entry = std::make_unique<MIQLoginEntry>();
  entry->credentials = credentials;
  entry->user = decoded.substr(0, colon);
  if (!users_.accepts(entry->user, decoded.substr(colon + 1))) return nullptr;
  return entry;
}

void InitializeStaticMIQUserData() {
  userData.reset();
  LiteString mode;
  GetValueString("UserAffinity", "UserAffinityMode", mode);
  userData = std::make_unique<MIQUserData>(LiteString::lowerCase(mode) == "forced");
}

void DestroyStaticMIQUserData() {
  userData.reset();
}
