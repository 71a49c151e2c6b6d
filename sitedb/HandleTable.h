// Handles given to callers of the exported functions: 32-bit ids, never 0 or -1, looked up
// in a table, so a stale or made-up handle is refused instead of being dereferenced. The
// table shares ownership of each object, so closing a handle while another thread still
// works through it frees the object only when that work ends.
//
// Finding an object writes nothing shared: the table is an immutable map, replaced whole by
// each change and freed once every read section that could still see it has ended
// (ReadSection). Changes are rare (a handle opened or closed, files opened again); lookups on
// many threads find their handles at every call.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "ReadSection.h"

namespace sitedb {

// The next id of the process, shared by every table so handles of different kinds never
// coincide; skips 0 and 0xFFFFFFFF.
uint32_t nextHandleId();

template <typename T>
class HandleTable {
 public:
  HandleTable() : owned_(std::make_unique<Map>()), current_(owned_.get()) {}

  // Changes wait for the read sections under way: never called inside one.
  uint32_t add(std::shared_ptr<T> object) {
    uint32_t id;
    change([&](Map& map) {
      id = nextHandleId();
      while (map.count(id) != 0) id = nextHandleId();
      map.emplace(id, std::move(object));
    });
    return id;
  }

  // Puts `fresh` in the place of `stale` (files opened again); the object the handle names
  // afterwards, null once it was closed.
  std::shared_ptr<T> replace(uint32_t id, const std::shared_ptr<T>& stale,
                             std::shared_ptr<T> fresh) {
    std::shared_ptr<T> named;
    change([&](Map& map) {
      auto it = map.find(id);
      if (it == map.end()) return;
      // Another thread may have opened them again first: its object stays.
      if (it->second == stale) it->second = std::move(fresh);
      named = it->second;
    });
    return named;
  }

  std::shared_ptr<T> remove(uint32_t id) {
    std::shared_ptr<T> removed;
    change([&](Map& map) {
      auto it = map.find(id);
      if (it == map.end()) return;
      removed = std::move(it->second);
      map.erase(it);
    });
    return removed;
  }

  std::shared_ptr<T> find(uint32_t id) const {
    ReadSection section;
    const std::shared_ptr<T>* object = entry(id);
    return object != nullptr ? *object : nullptr;
  }

  // The object of a handle for the duration of the caller's section, without taking a share
  // of it; null when the handle is not valid.
  T* findIn(const ReadSection&, uint32_t id) const {
    const std::shared_ptr<T>* object = entry(id);
    return object != nullptr ? object->get() : nullptr;
  }

 private:
  using Map = std::unordered_map<uint32_t, std::shared_ptr<T>>;

  // Inside a section: the current map's entry of the handle, null when there is none.
  const std::shared_ptr<T>* entry(uint32_t id) const {
    const Map* map = current_.load(std::memory_order_seq_cst);
    auto it = map->find(id);
    return it == map->end() ? nullptr : &it->second;
  }

  // Applies `edit` to a copy of the map, which then takes its place; the old map (and with it
  // the shares of what `edit` took out) goes once no section can see it.
  template <typename Edit>
  void change(Edit&& edit) {
    std::unique_ptr<Map> old;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto next = std::make_unique<Map>(*owned_);
      edit(*next);
      current_.store(next.get(), std::memory_order_seq_cst);
      old = std::exchange(owned_, std::move(next));
    }
    ReadSection::synchronize();
  }

  std::mutex mutex_;  // orders the changes
  std::unique_ptr<Map> owned_;
  std::atomic<const Map*> current_;
};

}  // namespace sitedb
