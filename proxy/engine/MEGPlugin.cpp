/*
 * Keeps a plug-in's rules in maps by kind and rule id, and moves them in and out of the shared
 * rule set. Registration binds the entry name to a module, lets the rule initialise itself from
 * the record, and files it under the id it then has; filing alone does not touch the rule set.
 * Adding and removing in bulk leave the maps as they are, so the same rules can go in again, while
 * removeRule drops a rule from both places.
 */
#include "MEGPlugin.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <type_traits>

#include "EditorRule.h"
#include "GeneratorRule.h"
#include "MEGResult.h"
#include "MIQRuleSet.h"
#include "MonitorRule.h"
#include "PeriodicRule.h"
#include "RequestEditorRule.h"

namespace {

using Guard = std::lock_guard<AMutex>;

// One lookup for the whole process; atomic, so installing and reading it need no lock.
std::atomic<MEGPlugin::Finder> installedFinder{nullptr};

template <typename Rule>
void addAll(const std::map<unsigned long, std::shared_ptr<Rule>>& list, MIQRuleSet& set,
            void (MIQRuleSet::*add)(const std::shared_ptr<Rule>&)) {
  // Map order hands the rules over by ascending rule id within a kind.
  for (const auto& [id, rule] : list) (set.*add)(rule);
}

template <typename Rule>
void removeAll(const std::map<unsigned long, std::shared_ptr<Rule>>& list, MIQRuleSet& set,
               void (MIQRuleSet::*remove)(const Rule*)) {
  for (const auto& [id, rule] : list) (set.*remove)(rule.get());
}

// Takes the rule out of the rule set (unless `remove` is null: it is not there) and out of
// the list; false when the list does not have it.
template <typename Rule>
bool takeOut(std::map<unsigned long, std::shared_ptr<Rule>>& list, unsigned long ruleId,
             MIQRuleSet& set, void (MIQRuleSet::*remove)(const std::type_identity_t<Rule>*)) {
  // Rule is deduced from the list alone, because std::type_identity_t blocks deduction from
  // `remove`; that lets removeRule pass nullptr.
  auto found = list.find(ruleId);
  if (found == list.end()) return false;
  // The rule set goes first, while the list entry still keeps the rule alive; erase then
  // invalidates `found`.
  if (remove) (set.*remove)(found->second.get());
  list.erase(found);
  return true;
}

// The editor's start named in a record that is long enough to hold the name.
const char* startEntry(const _megregistration& registration) {
  // The smallest record size that covers the whole field. With start at offset 72 and 8 bytes
  // wide, size 80 reaches it and size 72 does not, and then the field is not read at all.
  constexpr size_t kWith = offsetof(_megregistration, start) + sizeof registration.start;
  return registration.size >= kWith ? registration.start : nullptr;
}

// The list still owns the result, so it may be used only while the plug-in's lock is held.
template <typename Rule>
MEGRule* lookUp(const std::map<unsigned long, std::shared_ptr<Rule>>& list, unsigned long ruleId) {
  auto found = list.find(ruleId);
  return found == list.end() ? nullptr : found->second.get();
}

}  // namespace

MEGPlugin::MEGPlugin(unsigned long id, MIQRuleSet* ruleSet) : id_(id), ruleSet_(ruleSet) {}

// Derived parts are already gone here, so the removal must not call the virtual functions.
MEGPlugin::~MEGPlugin() {
  removeRulesFromRuleSet();
}

void MEGPlugin::setFinder(Finder finder) {
  installedFinder.store(finder);
}

std::shared_ptr<MEGPlugin> MEGPlugin::find(unsigned long id) {
  // Loaded once, so the null test and the call see the same pointer.
  Finder finder = installedFinder.load();
  return finder ? finder(id) : nullptr;
}

// A record without an entry name gives null too, which callers turn into NO_ENTRY.
std::unique_ptr<RequestModule> MEGPlugin::bind(Kind kind, const _megregistration* registration) {
  return registration->entry ? makeModule(kind, registration->entry) : nullptr;
}

// Serves the kinds whose rule needs nothing beyond its module. The rule is initialised before the
// lock is taken, and its id is read only afterwards. With a result other than OK it is not filed
// and goes away on return, even though the record may already carry an id.
template <typename Rule>
unsigned long MEGPlugin::add(Kind kind, _megregistration* registration, RuleMap<Rule>& list) {
  std::unique_ptr<RequestModule> module = bind(kind, registration);
  if (!module) return MEGResult::NO_ENTRY;
  auto rule = std::make_shared<Rule>();
  unsigned long result = rule->init(registration, std::move(module));
  if (result == MEGResult::OK) {
    Guard guard(lock_);
    list.emplace(rule->ruleId(), rule);
  }
  return result;
}

unsigned long MEGPlugin::addRequestEditor(_megregistration* registration) {
  return add(Kind::REQUEST_EDITOR, registration, requestEditors_);
}

unsigned long MEGPlugin::addGenerator(_megregistration* registration) {
  return add(Kind::GENERATOR, registration, generators_);
}

unsigned long MEGPlugin::addPeriodic(_megregistration* registration) {
  return add(Kind::PERIODIC, registration, periodics_);
}

unsigned long MEGPlugin::addEditor(_megregistration* registration) {
  std::unique_ptr<RequestModule> module = bind(Kind::EDITOR, registration);
  if (!module) return MEGResult::NO_ENTRY;
  // A start that is named but cannot be bound refuses the whole registration before a rule is
  // made; an editor without a named start goes on with null.
  std::unique_ptr<RequestModule> start;
  if (const char* name = startEntry(*registration)) {
    start = makeModule(Kind::EDITOR_START, name);
    if (!start) return MEGResult::NO_ENTRY;
  }
  std::shared_ptr<MonitorRule> monitor;
  // An id that matches no monitor leaves `monitor` null and the registration continues. The shared
  // pointer keeps a found monitor alive even if it is removed before the editor is filed.
  if (registration->attachment != 0) {
    monitor = findMonitor(static_cast<unsigned long>(registration->attachment));
  }
  auto rule = std::make_shared<EditorRule>();
  unsigned long result = rule->init(registration, std::move(module), monitor, std::move(start));
  if (result == MEGResult::OK) {
    Guard guard(lock_);
    editors_.emplace(rule->ruleId(), rule);
  }
  return result;
}

unsigned long MEGPlugin::addMonitor(_megregistration* registration) {
  std::unique_ptr<RequestModule> module = bind(Kind::MONITOR, registration);
  if (!module) return MEGResult::NO_ENTRY;
  auto rule = std::make_shared<MonitorRule>();
  unsigned long result = rule->init(registration, std::move(module));
  long attachment = registration->attachment;
  // An attached monitor runs only through its editor, so it is kept for that even when its
  // own condition, which nothing asks, does not parse.
  bool keep = result == MEGResult::OK || (attachment == 2 && result == MEGResult::BAD_CONDITION);
  // Filing and result are separate: attachment 2 with a bad condition is filed, yet the caller
  // still gets BAD_CONDITION. Attachment 5 with a bad condition is not filed; with a good one it
  // joins the attached monitors, just like 2.
  if (keep) {
    Guard guard(lock_);
    RuleMap<MonitorRule>& list = attachment == 0   ? frontEndMonitors_
                                 : attachment == 1 ? backEndMonitors_
                                                   : attachedMonitors_;
    list.emplace(rule->ruleId(), rule);
  }
  return result;
}

// Searches all three monitor lists, so an editor can also attach a front end or back end monitor.
std::shared_ptr<MonitorRule> MEGPlugin::findMonitor(unsigned long ruleId) {
  Guard guard(lock_);
  for (RuleMap<MonitorRule>* list : {&frontEndMonitors_, &backEndMonitors_, &attachedMonitors_}) {
    auto found = list->find(ruleId);
    if (found != list->end()) return found->second;
  }
  return nullptr;
}

unsigned long MEGPlugin::removeRule(unsigned long ruleId) {
  Guard guard(lock_);
  MIQRuleSet& set = *ruleSet_;
  // The || chain stops at the first list that has the id. Attached monitors pass nullptr because
  // addRulesToRuleSet does not put them in the set.
  bool removed = takeOut(requestEditors_, ruleId, set, &MIQRuleSet::removeRequestEditor) ||
                 takeOut(generators_, ruleId, set, &MIQRuleSet::removeGenerator) ||
                 takeOut(editors_, ruleId, set, &MIQRuleSet::removeEditor) ||
                 takeOut(frontEndMonitors_, ruleId, set, &MIQRuleSet::removeFrontEndMonitor) ||
                 takeOut(backEndMonitors_, ruleId, set, &MIQRuleSet::removeBackEndMonitor) ||
                 takeOut(attachedMonitors_, ruleId, set, nullptr) ||
                 takeOut(periodics_, ruleId, set, &MIQRuleSet::removePeriodic);
  return removed ? MEGResult::OK : MEGResult::NO_RULE;
}

// The change runs under the lock on the first match and is not called when no list has the id, so
// it should be short.
template <typename Change>
unsigned long MEGPlugin::withRule(unsigned long ruleId, Change change) {
  Guard guard(lock_);
  MEGRule* rule = lookUp(requestEditors_, ruleId);
  if (!rule) rule = lookUp(generators_, ruleId);
  if (!rule) rule = lookUp(editors_, ruleId);
  if (!rule) rule = lookUp(frontEndMonitors_, ruleId);
  if (!rule) rule = lookUp(backEndMonitors_, ruleId);
  if (!rule) rule = lookUp(attachedMonitors_, ruleId);
  if (!rule) rule = lookUp(periodics_, ruleId);
  if (!rule) return MEGResult::NO_RULE;
  change(*rule);
  return MEGResult::OK;
}

unsigned long MEGPlugin::setRuleOptions(unsigned long ruleId, unsigned long options) {
  return withRule(ruleId, [options](MEGRule& rule) { rule.setOptions(options); });
}

unsigned long MEGPlugin::queryRuleOptions(unsigned long ruleId) {
  // Stays 0 when the rule is not found, so a caller cannot tell that from a rule whose options are
  // 0.
  unsigned long options = 0;
  withRule(ruleId, [&options](MEGRule& rule) { options = rule.options(); });
  return options;
}

unsigned long MEGPlugin::enableRule(unsigned long ruleId) {
  return withRule(ruleId, [](MEGRule& rule) { rule.enable(); });
}

unsigned long MEGPlugin::disableRule(unsigned long ruleId) {
  return withRule(ruleId, [](MEGRule& rule) { rule.disable(); });
}

void MEGPlugin::addRulesToRuleSet() {
  Guard guard(lock_);
  MIQRuleSet& set = *ruleSet_;
  addAll(requestEditors_, set, &MIQRuleSet::addRequestEditor);
  addAll(generators_, set, &MIQRuleSet::addGenerator);
  addAll(editors_, set, &MIQRuleSet::addEditor);
  addAll(frontEndMonitors_, set, &MIQRuleSet::addFrontEndMonitor);
  addAll(backEndMonitors_, set, &MIQRuleSet::addBackEndMonitor);
  addAll(periodics_, set, &MIQRuleSet::addPeriodic);
}

// This also asks the set to remove rules filed since the plug-in was last enabled, which it has
// not received.
void MEGPlugin::removeRulesFromRuleSet() {
  Guard guard(lock_);
  MIQRuleSet& set = *ruleSet_;
  removeAll(requestEditors_, set, &MIQRuleSet::removeRequestEditor);
  removeAll(generators_, set, &MIQRuleSet::removeGenerator);
  removeAll(editors_, set, &MIQRuleSet::removeEditor);
  removeAll(frontEndMonitors_, set, &MIQRuleSet::removeFrontEndMonitor);
  removeAll(backEndMonitors_, set, &MIQRuleSet::removeBackEndMonitor);
  removeAll(periodics_, set, &MIQRuleSet::removePeriodic);
}
