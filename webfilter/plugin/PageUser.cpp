#include "PageUser.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "FrameworkLog.h"
#include "PluginState.h"
#include "UserList.h"

namespace {

// The active user's list as adult mode last found it; the list closes with its last share.
// A watch on the database's folder tells when the database changed, and only then is the
// active user looked up again. Without the watch it is looked up for every page.
struct ActiveUser {
  std::mutex mutex;
  std::shared_ptr<const long long> list;
  uint32_t id = SITEDB_USER_NONE;
  int changes = -1;
};

ActiveUser& activeUser() {
  static ActiveUser* kept = new ActiveUser;  // Pages may still end while the process exits.
  return *kept;
}

int watchDatabaseFolder() {
  char folder[512] = {};
  if (SitedbGetDatabasePath(folder, 0) != 0) return -1;
  int changes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (changes < 0) return -1;
  constexpr uint32_t kWrites = IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO;
  if (inotify_add_watch(changes, folder, kWrites) < 0) {
    ::close(changes);
    return -1;
  }
  return changes;
}

// Whether the database may have changed since the last look; drains the notes.
bool databaseChanged(int changes) {
  if (changes < 0) return true;
  alignas(inotify_event) char notes[4096];
  bool changed = false;
  while (::read(changes, notes, sizeof notes) > 0) changed = true;
  return changed;
}

std::shared_ptr<const long long> activeUserList(SitedbHandle database) {
  ActiveUser& active = activeUser();
  std::lock_guard lock(active.mutex);
  if (!active.list) active.changes = watchDatabaseFolder();
  if (active.list && !databaseChanged(active.changes)) return active.list;
  uint32_t id = SitedbGetActiveUser(database);
  if (active.list && id == active.id && PageUser::reads(*active.list)) return active.list;
  active.id = id;
  active.list.reset(new long long(PageUser::open(database, id)), [database](const long long* h) {
    PageUser::close(database, *h);
    delete h;
  });
  return active.list;
}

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

PageUser::PageUser() {
  PluginState& state = pluginState();
  if (state.adultCopy != 0 && state.database != -1) {
    active_ = activeUserList(state.database);
    handle_ = *active_;
  } else if (state.adultCopy != 0) {
    handle_ = -1;
  } else {
    handle_ = state.listForPage();
  }
}

std::optional<SitedbUserHandle> PageUser::handle() const {
  if (handle_ == -1 || unreadable()) return std::nullopt;
  return static_cast<SitedbUserHandle>(handle_);
}

long long PageUser::open(SitedbHandle database, uint32_t id) {
  const long long list = openUserList(database, id);
  if (list != -1) reportList(id, list != kUnreadable);
  return list;
}

bool PageUser::reads(long long list) {
  return list == -1 ||
         (list != kUnreadable && SitedbIsUserReadable(static_cast<SitedbUserHandle>(list)) != 0);
}

void PageUser::close(SitedbHandle database, long long list) {
  if (list > 0) SitedbCloseUser(database, static_cast<SitedbUserHandle>(list));
}

void PageUser::forgetActiveUser() {
  ActiveUser& active = activeUser();
  std::lock_guard lock(active.mutex);
  active.list.reset();
  active.id = SITEDB_USER_NONE;
  if (active.changes >= 0) ::close(active.changes);
  active.changes = -1;
}
