// String tables: the user-visible texts of a module, by number.
//
// Each module (program or library) registers its compiled table once, under its module
// name (compared ignoring ASCII case, as module names are). A program sets its lookup chain:
// its own table first, then its libraries'. A lookup by number walks the chain and answers
// the first text found. All functions may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jv {

struct StringEntry {
  uint32_t id;
  const char* text;  // UTF-8, static storage
};

class StringTable {
 public:
  // Registers `entries` (static storage) as the table of `module`. Registering a module
  // again replaces its table. Usually called from a static initialiser of the module.
  static void registerModule(const std::string& module, const StringEntry* entries, size_t count);
  // Forgets the table of `module` when it is still `entries`; a library that is unloaded
  // does this (JV_STRING_TABLE arranges it) so no lookup reads its freed texts.
  static void unregisterModule(const std::string& module, const StringEntry* entries);

  // Sets the chain of modules searched by lookup(), in order.
  static void setChain(std::vector<std::string> modules);
  static std::vector<std::string> chain();

  // The text of `id` from the first module of the chain that has it.
  static std::optional<std::string> lookup(uint32_t id);
  // The text of `id` in one module only.
  static std::optional<std::string> lookupIn(const std::string& module, uint32_t id);
  // lookup(), or the empty string when no module has it (LoadString's 0-length answer).
  static std::string text(uint32_t id);
};

// Holds a module's table registered for as long as the module is loaded.
class StringTableRegistration {
 public:
  StringTableRegistration(const char* module, const StringEntry* entries, size_t count)
      : module_(module), entries_(entries) {
    StringTable::registerModule(module_, entries_, count);
  }
  ~StringTableRegistration() { StringTable::unregisterModule(module_, entries_); }
  StringTableRegistration(const StringTableRegistration&) = delete;
  StringTableRegistration& operator=(const StringTableRegistration&) = delete;

 private:
  std::string module_;
  const StringEntry* entries_;
};

// Registers a module's table from a static initialiser, and forgets it when the module is
// unloaded:
//   static const jv::StringEntry kStrings[] = {{1, "Bonjour"}, ...};
//   JV_STRING_TABLE("Joyvale", kStrings);
#define JV_STRING_TABLE(module, entries)                                                 \
  static const ::jv::StringTableRegistration jvStringTableRegistration_(module, entries, \
                                                                        std::size(entries))

}  // namespace jv
