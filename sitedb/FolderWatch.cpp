/*
 * Counts, for each known folder, the changes inotify notes, with one instance and one detached
 * reading thread. folder() enters a path and startWatch() gives it a watch; readNotes() then turns
 * notes into raised counts, which changes() hands to whoever asks. mutex_ guards the tables and
 * descriptors, while counts and flags are atomics, so asking about a watched folder takes no lock.
 * beginWriting() and endWriting() must be paired, since changing_ has to return to zero before
 * writes are noted again.
 */
#include "FolderWatch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace sitedb {
namespace {

constexpr uint32_t kContent = IN_MODIFY | IN_CLOSE_WRITE;
constexpr uint32_t kNames = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The folder itself went: its watch ends with IN_IGNORED.
constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// How long this process makes no change before its watches note writes again.
constexpr auto kQuiet = std::chrono::milliseconds(200);

int64_t steadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

FolderWatch::Changes FolderWatch::Folder::changes() const {
  return {content_.load(std::memory_order_acquire), names_.load(std::memory_order_acquire)};
}

void FolderWatch::Folder::count() {
  content_.fetch_add(1, std::memory_order_acq_rel);
  names_.fetch_add(1, std::memory_order_acq_rel);
}

FolderWatch& FolderWatch::instance() {
  static FolderWatch* watch = new FolderWatch;  // its thread reads on until the process ends
  return *watch;
}

FolderWatch::FolderWatch() {
  // The lock is held across the fork, so the child gets the tables whole, not halfway through
  // another thread's change. The child closes its copies of the descriptors, which leaves the
  // parent's open, and only marks itself; start() runs at its next question.
  pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                 [] {
                   FolderWatch& watch = instance();
                   if (watch.notes_ >= 0) ::close(watch.notes_);
                   if (watch.wake_ >= 0) ::close(watch.wake_);
                   watch.notes_ = -1;
                   watch.wake_ = -1;
                   watch.forked_ = true;
                   watch.changing_ = 0;  // changes under way belong to the parent's threads
                   watch.mutex_.unlock();
                 });
  start();
}

void FolderWatch::start() {
  forked_ = false;
  watched_.clear();
  // Changes since the old watches ended went unseen, so each folder counts one. The old watch
  // numbers mean nothing to a new instance.
  for (auto& [path, entry] : folders_) {
    entry.watch_ = -1;
    entry.count();
  }
  notes_ = inotify_init1(IN_CLOEXEC);
  wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  auto stop = [this] {
    if (notes_ >= 0) ::close(notes_);
    if (wake_ >= 0) ::close(wake_);
    notes_ = -1;
    wake_ = -1;
  };
  if (notes_ < 0 || wake_ < 0) {
    stop();
    return;
  }
  try {
    std::thread([this, notes = notes_, wake = wake_] { readNotes(notes, wake); }).detach();
  } catch (const std::system_error&) {
    stop();
    return;
  }
  for (auto& [path, entry] : folders_) startWatch(path, entry);
}

FolderWatch::Folder& FolderWatch::folder(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (forked_) start();
  Folder& entry = folders_[path];
  if (entry.watch_ < 0) startWatch(path, entry);
  // The reference stays good: unordered_map does not move its elements when it grows, and no
  // folder is erased.
  return entry;
}

FolderWatch::Changes FolderWatch::changes(Folder& folder) {
  if (forked_.load(std::memory_order_relaxed) ||
      folder.watch_.load(std::memory_order_acquire) < 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (forked_) start();
    // A Folder does not hold its path, so its entry is found by address.
    for (auto& [path, entry] : folders_) {
      if (&entry == &folder && entry.watch_ < 0) startWatch(path, entry);
    }
    // Unwatched, every question is a change.
    if (folder.watch_ < 0) folder.count();
  }
  return folder.changes();
}

void FolderWatch::readNotes(int notes, int wake) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd ready[2] = {{notes, POLLIN, 0}, {wake, POLLIN, 0}};
    // While writes are left out, the wait ends after 200 ms at the latest, to ask whether it is
    // quiet yet.
    const int timeout = writesWatched_ ? -1 : static_cast<int>(kQuiet.count());
    const int polled = ::poll(ready, 2, timeout);
    if (polled < 0 && errno != EINTR) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (notes != notes_) return;  // a new instance took over
    if (polled > 0 && ready[1].revents != 0) {
      uint64_t woken;
      if (::read(wake, &woken, sizeof woken) < 0 && errno != EAGAIN && errno != EINTR) return;
    }
    if (!writesWatched_ && watchWritesAgain()) continue;
    if (polled <= 0 || ready[0].revents == 0) continue;
    const ssize_t got = ::read(notes, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return;  // the instance was closed
    for (ssize_t at = 0; at < got;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      at += static_cast<ssize_t>(sizeof event + event.len);
      // The kernel's queue ran over and notes were lost, for which folders is unknown, so every
      // folder counts a change.
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        for (auto& [path, entry] : folders_) entry.count();
        continue;
      }
      const auto [first, last] = watched_.equal_range(event.wd);
      for (auto it = first; it != last; ++it) {
        Folder& entry = folders_[it->second];
        if ((event.mask & (kContent | kGone)) != 0) {
          entry.content_.fetch_add(1, std::memory_order_acq_rel);
        }
        if ((event.mask & (kNames | kGone)) != 0) {
          entry.names_.fetch_add(1, std::memory_order_acq_rel);
        }
        // The kernel has dropped this watch; with -1 here the next question tries to set a new
        // one.
        if ((event.mask & IN_IGNORED) != 0) entry.watch_ = -1;
      }
      if ((event.mask & IN_IGNORED) != 0) watched_.erase(event.wd);
    }
  }
}

void FolderWatch::beginWriting() {
  changing_.fetch_add(1, std::memory_order_acq_rel);
  if (!writesWatched_.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  writesWatched_ = false;
  setWatches();
  // The reading thread may wait for notes with no end in sight, and writes are no longer
  // noted: it must wait for the quiet moment instead, or no write would be counted again.
  if (wake_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
  }
}

void FolderWatch::endWriting() {
  // Stored before the count falls, so whoever sees this change ended also sees when.
  lastChange_.store(steadyNow(), std::memory_order_release);
  changing_.fetch_sub(1, std::memory_order_acq_rel);
}

bool FolderWatch::watchWritesAgain() {
  // With the last change 150 ms ago the answer is still false; from 200 ms on, with none under
  // way, writes are taken back.
  if (changing_.load(std::memory_order_acquire) != 0 ||
      steadyNow() - lastChange_.load(std::memory_order_acquire) <
          std::chrono::nanoseconds(kQuiet).count()) {
    return false;
  }
  writesWatched_ = true;
  setWatches();
  // Counted after the watches are back: an earlier write is covered by this count, a later one by
  // its own note.
  for (auto& [path, entry] : folders_) entry.content_.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

uint32_t FolderWatch::events() const {
  return (writesWatched_ ? kContent : 0) | kNames | kGone;
}

void FolderWatch::setWatches() {
  if (notes_ < 0) return;
  for (auto& [path, entry] : folders_) {
    // Adding a path that is already watched replaces the events of its watch.
    if (entry.watch_ >= 0) inotify_add_watch(notes_, path.c_str(), events());
  }
}

void FolderWatch::startWatch(const std::string& path, Folder& folder) {
  if (notes_ < 0) return;
  const int watch = inotify_add_watch(notes_, path.c_str(), events());
  if (watch < 0) return;
  watched_.emplace(watch, path);
  folder.watch_ = watch;
  folder.count();  // the files may have changed before the watch
}

}  // namespace sitedb
