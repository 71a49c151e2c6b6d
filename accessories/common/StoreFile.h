// The files the accessories keep a child's things in (email.inf, vmail.inf, Calendar.inf): read
// whole as outside input, replaced atomically (AtomicFile.h), and kept aside when they do not read.
//
// A file that exists but does not read is set aside as <file>.bad (then .bad1, .bad2 ...)
// before anything is written there, so nothing stored is ever overwritten; a file that cannot
// be opened at all, is no regular file or is larger than any store is left alone and not
// written.
#pragma once

#include <QList>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "AtomicFile.h"
#include "WholeFile.h"

namespace jv {

// Far above the largest real store (a calendar of notes on every day of its 14 months, a
// mailbox of long letters): what no store holds is no store.
inline constexpr size_t kMaxStoreBytes = 16 << 20;

using StoreBytes = WholeFile;

// The store's bytes when it is a regular file of at most kMaxStoreBytes.
StoreBytes ReadStoreBytes(const std::filesystem::path& file, std::string* bytes);

// Renames a store that does not read to the first free "<file>.bad", "<file>.bad1" ...; false
// when it could not be kept aside (then nothing may be written in its place).
bool SetStoreAside(const std::filesystem::path& file);

}  // namespace jv

namespace jv::mail {

// How reading a child's store went.
enum class StoreState {
  kRead,        // read (a missing file reads as an empty store)
  kSetAside,    // did not read: kept aside, the store is empty now
  kUnreadable,  // could not be opened, or not set aside: leave this store alone
};

// Reads the store at `path` (empty: no store may be there) and hands its bytes to `decode`,
// which says whether they are a store. A missing or empty file is not decoded: it is an empty
// store (an empty file is what an interrupted earlier edition left).
StoreState ReadStoreFile(const QString& path, const std::function<bool(std::string_view)>& decode);

// Changes the store at `path` as it stands on disk: under the store's lock its records are
// read (`read`), edited (`change`) and written back (`write`), so that what another process
// stored meanwhile is kept. False, with nothing written, for a store that cannot be opened.
template <class Record>
bool ChangeStore(const QString& path, const std::function<StoreState(QList<Record>*)>& read,
                 const std::function<void(QList<Record>&)>& change,
                 const std::function<bool(const QList<Record>&)>& write) {
  if (path.isEmpty()) return false;
  AtomicFileLock lock(path.toStdString());
  QList<Record> records;
  if (read(&records) == StoreState::kUnreadable) return false;
  change(records);
  return write(records);
}

// <children folder><child>/<file>; empty for a name that is not a plain folder name.
QString ChildFilePath(const QString& child, const char* file);

}  // namespace jv::mail
