#include "PluginState.h"

#include "PageUser.h"

PluginState& pluginState() {
  static PluginState state;
  return state;
}

void PluginState::startUp() {
  adultCopy = adultSwitch;
  user_ = -1;
  userId_ = SITEDB_USER_NONE;
  database = SitedbOpenDatabase("Database");
  if (database == -1) {
    start = StartState::NoDatabase;
    return;
  }
  start = StartState::Ready;
  if (adultCopy) return;
  userId_ = SitedbGetActiveUser(database);
  if (userId_ == SITEDB_USER_NONE) {
    start = StartState::NoUser;
    return;
  }
  user_ = PageUser::open(database, userId_);
}

void PluginState::shutDown() {
  PageUser::forgetActiveUser();
  PageUser::close(database, user_.exchange(-1));
  SitedbCloseDatabase(database);
  database = -1;
}

long long PluginState::listForPage() {
  long long list = user_;
  if (PageUser::reads(list)) return list;
  std::lock_guard<std::mutex> lock(reopening_);
  list = user_;
  if (PageUser::reads(list)) return list;  // another page opened it meanwhile
  // A page still deciding with the old handle is refused from now on, as the file is.
  PageUser::close(database, list);
  user_ = PageUser::open(database, userId_);
  return user_;
}
