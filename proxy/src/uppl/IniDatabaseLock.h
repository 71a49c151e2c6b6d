// The one lock of the framework's settings: the process-wide database, its contents and its
// file. Recursive, because the plain functions hold it across calls into the database.
#pragma once

#include <mutex>

std::recursive_mutex& IniDatabaseLock();
