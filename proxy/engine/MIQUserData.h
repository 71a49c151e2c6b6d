// MIQUserData: the proxy login's process-wide data: the users' file, the login table keyed by
// credentials text (compared byte by byte) and whether the login is forced. It exists while
// the login is switched on, from InitializeStaticMIQUserData to DestroyStaticMIQUserData.
//
// The table is read and changed only under lock().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AMutex.h"
#include "MIQLoginEntry.h"
#include "MIQUserFile.h"
#include "UpqmeglExport.h"

class _DocumentInfo;

class UPQMEGL_EXPORT MIQUserData {
 public:
  explicit MIQUserData(int forced) : forced_(forced) {}

  // The login data while the login is on; null otherwise.
  static MIQUserData* current();

  // The credentials texts of the request's "Proxy-Authorization:" values of the Basic scheme,
  // in order.
  static std::vector<std::string> credentialsOf(_DocumentInfo& facts);

  int isForced() const { return forced_; }
  AMutex& lock() { return lock_; }
  // The entry of those credentials, or null; under lock().
  MIQLoginEntry* find(const std::string& credentials);
  // Under lock().
  void add(std::unique_ptr<MIQLoginEntry> entry);
  void remove(const std::string& credentials);
  // A new, logged-in entry when the credentials decode to a user and password the users'
  // file accepts; null otherwise.
  std::unique_ptr<MIQLoginEntry> check(const std::string& credentials);

 private:
  MIQUserFile users_;
  std::map<std::string, std::unique_ptr<MIQLoginEntry>> logins_;
  AMutex lock_;
  const int forced_;
};

extern "C" {
// Replaces any login data with new data: the users' file read now, an empty table, and the
// mode from UserAffinity UserAffinityMode.
UPQMEGL_EXPORT void InitializeStaticMIQUserData();
// Deletes the login data; the users' file is left as it is.
UPQMEGL_EXPORT void DestroyStaticMIQUserData();
}
