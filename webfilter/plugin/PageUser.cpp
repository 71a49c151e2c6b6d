#include "PageUser.h"

#include "PluginState.h"
#include "UserList.h"

PageUser::PageUser() : own_(pluginState().adultCopy != 0) {
  const PluginState& state = pluginState();
  handle_ = own_ && state.database != -1 ? open(state.database, SitedbGetActiveUser(state.database))
                                         : state.user;
}

PageUser::~PageUser() {
  if (own_ && handle_ != -1)
    SitedbCloseUser(pluginState().database, static_cast<SitedbUserHandle>(handle_));
}

std::optional<SitedbUserHandle> PageUser::handle() const {
  if (handle_ == -1) return std::nullopt;
  return static_cast<SitedbUserHandle>(handle_);
}

long long PageUser::open(SitedbHandle database, uint32_t id) {
  return openUserList(database, id);
}
