#include "PluginState.h"

#include "PageUser.h"

PluginState& pluginState() {
  static PluginState state;
  return state;
}

void PluginState::startUp() {
  adultCopy = adultSwitch;
  user = -1;
  database = SitedbOpenDatabase("Database");
  if (database == -1) {
    start = StartState::NoDatabase;
    return;
  }
  start = StartState::Ready;
  if (adultCopy) return;
  uint32_t active = SitedbGetActiveUser(database);
  if (active == SITEDB_USER_NONE) {
    start = StartState::NoUser;
    return;
  }
  user = PageUser::open(database, active);
}

void PluginState::shutDown() {
  PageUser::forgetActiveUser();
  if (user != -1) SitedbCloseUser(database, static_cast<SitedbUserHandle>(user));
  user = -1;
  SitedbCloseDatabase(database);
  database = -1;
}
