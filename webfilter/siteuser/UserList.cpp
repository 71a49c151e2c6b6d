/*
 * Answers the two special ids itself, without asking the database.
 */
#include "UserList.h"

long long openUserList(SitedbHandle database, uint32_t id) {
  if (id == SITEDB_USER_NONE || id == SITEDB_USER_NO_FILTERING) return -1;
  return SitedbOpenUser(database, id);
}
