#include "PageUser.h"

#include <atomic>
#include <string>

#include "FrameworkLog.h"
#include "PluginState.h"

namespace {

// Says in the log when the lists stop reading and when they read again, not at every page.
void reportList(uint32_t id, bool readable) {
  static std::atomic<bool> failing{false};
  if (failing.exchange(!readable) == !readable) return;
  const std::string user = std::to_string(id);
  LogError(readable ? "JvPlugin: the site list of user %s reads again."
                    : "JvPlugin: the site list of user %s cannot be read; every site is refused "
                      "until it reads again.",
           user.c_str());
}

}  // namespace

PageUser::PageUser() : own_(pluginState().adultCopy != 0) {
  PluginState& state = pluginState();
  if (!own_)
    handle_ = state.listForPage();
  else
    handle_ = state.database != -1 ? open(state.database, SitedbGetActiveUser(state.database)) : -1;
}

PageUser::~PageUser() {
  if (own_ && handle_ > 0)
    SitedbCloseUser(pluginState().database, static_cast<SitedbUserHandle>(handle_));
}

std::optional<SitedbUserHandle> PageUser::handle() const {
  if (handle_ == -1 || unreadable()) return std::nullopt;
  return static_cast<SitedbUserHandle>(handle_);
}

long long PageUser::open(SitedbHandle database, uint32_t id) {
  if (id == SITEDB_USER_NONE || id == SITEDB_USER_NO_FILTERING) return -1;
  const SitedbUserHandle handle = SitedbOpenUser(database, id);
  reportList(id, handle != 0);
  return handle != 0 ? handle : kUnreadable;
}
