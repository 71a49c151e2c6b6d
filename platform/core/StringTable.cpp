#include "StringTable.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "AsciiCase.h"

namespace jv {
namespace {

struct Table {
  const StringEntry* entries = nullptr;  // identifies the registration
  std::unordered_map<uint32_t, const char*> texts;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, Table> tables;  // by upper-cased module name
  std::vector<std::string> chain;       // as set, case kept
};

// Never destroyed: modules register from static initialisers and unregister from static
// destructors, in whatever order the program's and its libraries' ends come.
Registry& registry() {
  static auto* instance = new Registry;
  return *instance;
}

std::optional<std::string> find(const Registry& reg, const std::string& module, uint32_t id) {
  auto table = reg.tables.find(asciiUpper(module));
  if (table == reg.tables.end()) return std::nullopt;
  auto text = table->second.texts.find(id);
  if (text == table->second.texts.end()) return std::nullopt;
  return std::string(text->second);
}

}  // namespace

void StringTable::registerModule(const std::string& module, const StringEntry* entries,
                                 size_t count) {
  Table table;
  table.entries = entries;
  // Within one table the first entry of a number wins, as the resource compiler would keep.
  for (size_t i = 0; i < count; ++i) table.texts.emplace(entries[i].id, entries[i].text);
  Registry& reg = registry();
  std::lock_guard<std::mutex> hold(reg.mutex);
  reg.tables[asciiUpper(module)] = std::move(table);
}

void StringTable::unregisterModule(const std::string& module, const StringEntry* entries) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> hold(reg.mutex);
  auto table = reg.tables.find(asciiUpper(module));
  if (table != reg.tables.end() && table->second.entries == entries) reg.tables.erase(table);
}

void StringTable::setChain(std::vector<std::string> modules) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> hold(reg.mutex);
  reg.chain = std::move(modules);
}

std::vector<std::string> StringTable::chain() {
  Registry& reg = registry();
  std::lock_guard<std::mutex> hold(reg.mutex);
  return reg.chain;
}

std::optional<std::string> StringTable::lookup(uint32_t id) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> hold(reg.mutex);
  for (const std::string& module : reg.chain) {
    if (std::optional<std::string> text = find(reg, module, id)) return text;
  }
  return std::nullopt;
}

std::optional<std::string> StringTable::lookupIn(const std::string& module, uint32_t id) {
  Registry& reg = registry();
  std::lock_guard<std::mutex> hold(reg.mutex);
  return find(reg, module, id);
}

std::string StringTable::text(uint32_t id) {
  return lookup(id).value_or(std::string());
}

}  // namespace jv
