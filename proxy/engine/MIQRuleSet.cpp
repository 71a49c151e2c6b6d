/*
 * Keeps a list for each kind of rule, ordered by priority and then weight, and picks from them the
 * rules that match a request's facts. One lock guards the lists; the picks share ownership, so
 * callers can run them after it is released. Periodic rules run on a thread of the set's own,
 * which waits for the plug-ins and then alternates passes and pauses. The destructor waits for
 * that thread without stopping it, so stopPeriodics or the termination event must come first.
 */
#include "MIQRuleSet.h"

#include <algorithm>
#include <mutex>

#include "EditorRule.h"
#include "FrameworkClock.h"
#include "FrameworkLog.h"
#include "GeneratorRule.h"
#include "MEGMetaKind.h"
#include "MIQEventSemaphore.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MonitorRule.h"
#include "PeriodicRule.h"
#include "RequestEditorRule.h"

namespace {

using Guard = std::lock_guard<AMutex>;

// Counted from the end of a pass, so a slow MEG delays the next pass.
constexpr long kPassSeconds = 30;

// Before the first rule of lower priority, or of equal priority and lower weight.
template <typename Rule>
void insertInOrder(std::vector<std::shared_ptr<Rule>>& list, const std::shared_ptr<Rule>& rule) {
  // Full ties keep registration order: with priority/weight 9/2, 5/7, 5/3 in the list, a new 5/7
  // goes between 5/7 and 5/3.
  auto before = std::find_if(list.begin(), list.end(), [&rule](const std::shared_ptr<Rule>& r) {
    return r->priority() < rule->priority() ||
           (r->priority() == rule->priority() && r->weight() < rule->weight());
  });
  list.insert(before, rule);
}

template <typename Rule>
void erase(std::vector<std::shared_ptr<Rule>>& list, const Rule* rule) {
  // Compares addresses, so a rule that is not in the list leaves it unchanged.
  std::erase_if(list, [rule](const std::shared_ptr<Rule>& r) { return r.get() == rule; });
}

template <typename Rule>
void appendMatching(const std::vector<std::shared_ptr<Rule>>& list, _DocumentInfo& facts,
                    std::list<std::shared_ptr<Rule>>& chosen) {
  for (const auto& rule : list) {
    if (rule->matches(facts)) chosen.push_back(rule);
  }
}

}  // namespace

MIQRuleSet::MIQRuleSet() = default;

MIQRuleSet::~MIQRuleSet() {
  if (periodicStarted_) {
    {
      // Released before the wait below: the thread needs this lock to finish, and holding it here
      // would deadlock.
      Guard guard(lock_);
      if (!stopped_) {
        TraceWhenWanted(MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_MEG,
                        "MIQRuleSet::d-tor() Waiting for Periodic Thread to end");
      }
    }
    periodicThread_.wait();
  }
  LogWhenWanted(miqLogOptions, MIQRecord::TYPE_GENERAL, 0,
                "MIQRuleSet::d-tor() RuleSet being deleted");
  TraceWhenWanted(MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_MEG,
                  "MIQRuleSet::d-tor() RuleSet being deleted");
}

void MIQRuleSet::addRequestEditor(const std::shared_ptr<RequestEditorRule>& rule) {
  Guard guard(lock_);
  insertInOrder(requestEditors_, rule);
}

void MIQRuleSet::addGenerator(const std::shared_ptr<GeneratorRule>& rule) {
  Guard guard(lock_);
  insertInOrder(generators_, rule);
}

void MIQRuleSet::addEditor(const std::shared_ptr<EditorRule>& rule) {
  Guard guard(lock_);
  insertInOrder(editors_, rule);
}

void MIQRuleSet::addFrontEndMonitor(const std::shared_ptr<MonitorRule>& rule) {
  Guard guard(lock_);
  insertInOrder(frontEndMonitors_, rule);
}

void MIQRuleSet::addBackEndMonitor(const std::shared_ptr<MonitorRule>& rule) {
  Guard guard(lock_);
  insertInOrder(backEndMonitors_, rule);
}

void MIQRuleSet::addPeriodic(const std::shared_ptr<PeriodicRule>& rule) {
  Guard guard(lock_);
  insertInOrder(periodics_, rule);
}

void MIQRuleSet::removeRequestEditor(const RequestEditorRule* rule) {
  Guard guard(lock_);
  erase(requestEditors_, rule);
}

void MIQRuleSet::removeGenerator(const GeneratorRule* rule) {
  Guard guard(lock_);
  erase(generators_, rule);
}

void MIQRuleSet::removeEditor(const EditorRule* rule) {
  Guard guard(lock_);
  erase(editors_, rule);
}

void MIQRuleSet::removeFrontEndMonitor(const MonitorRule* rule) {
  Guard guard(lock_);
  erase(frontEndMonitors_, rule);
}

void MIQRuleSet::removeBackEndMonitor(const MonitorRule* rule) {
  Guard guard(lock_);
  erase(backEndMonitors_, rule);
}

void MIQRuleSet::removePeriodic(const PeriodicRule* rule) {
  Guard guard(lock_);
  erase(periodics_, rule);
}

// Picks one rule per call: 0 with the rule at the front of `ran`, or 1 when none is left. The list
// is the memory between calls, so a rule runs at most once per list, while the conditions are
// tested afresh against the facts as they are now.
int MIQRuleSet::getRequestEditors(_DocumentInfo& facts, RequestEditorRequestList& ran) {
  Guard guard(lock_);
  for (const auto& rule : requestEditors_) {
    if (std::find(ran.begin(), ran.end(), rule) != ran.end() || !rule->matches(facts)) continue;
    ran.push_front(rule);
    return 0;
  }
  return 1;
}

int MIQRuleSet::getGenerators(_DocumentInfo& facts, GeneratorRequestList& chosen) {
  Guard guard(lock_);
  appendMatching(generators_, facts, chosen);
  return 0;
}

// One hold of the lock covers the three lists, so no rule is added or removed between them.
// Returns 0 even when nothing matches.
int MIQRuleSet::getEditorsAndMonitors(_DocumentInfo& facts, MonitorEditorRequestList& chosen) {
  Guard guard(lock_);
  appendMatching(frontEndMonitors_, facts, chosen.frontEndMonitors);
  appendMatching(backEndMonitors_, facts, chosen.backEndMonitors);
  appendMatching(editors_, facts, chosen.editors);
  return 0;
}

int MIQRuleSet::startPeriodics() {
  Guard guard(lock_);
  if (periodicStarted_) return 0;
  // Set before the thread starts, which would otherwise find 0 and end at once.
  running_ = 1;
  periodicThread_.start(&MIQRuleSet::periodicEntry, this, 1);
  // Stays set after a stop, so a later call starts no second thread.
  periodicStarted_ = true;
  return 0;
}

int MIQRuleSet::stopPeriodics() {
  Guard guard(lock_);
  running_ = 0;
  // Wakes a pause between passes early. A MEG already running is not interrupted, and this call
  // does not wait for the thread.
  changed_.broadcast();
  return 0;
}

long MIQRuleSet::periodicEntry(void* ruleSet) {
  return static_cast<MIQRuleSet*>(ruleSet)->periodicDispatcher();
}

long MIQRuleSet::periodicDispatcher() {
  {
    Guard guard(lock_);
    stopped_ = 0;
  }
  // False means the stop came before the plug-ins were loaded, and no periodic rule runs.
  if (waitForPlugins()) {
    while (running_) {
      runDuePeriodics();
      if (running_) waitBetweenPasses();
    }
  }
  Guard guard(lock_);
  TraceWhenWanted(MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_MEG,
                  "MIQRuleSet::periodicDispatcher()  Periodic thread ended");
  stopped_ = 1;
  changed_.broadcast();
  return 0;
}

bool MIQRuleSet::waitForPlugins() {
  // A second at a time, so that a stop or the engine's end before all plug-ins were loaded
  // does not leave the thread (and the rule set's destructor) waiting for ever.
  while (running_) {
    if (miqAllPluginsLoaded->wait(1) > 0) return true;
    noticeTermination();
  }
  return false;
}

void MIQRuleSet::runDuePeriodics() {
  // The lock is held to step from rule to rule, never while a MEG runs.
  for (size_t next = 0; running_ && miqEnabled != 0; ++next) {
    // The copy keeps the rule alive if it is deregistered while it runs.
    std::shared_ptr<PeriodicRule> rule;
    {
      Guard guard(lock_);
      // Checked at each step, since the list may have changed while the last MEG ran.
      if (next >= periodics_.size()) return;
      rule = periodics_[next];
    }
    if (rule->isActive() && rule->isDue(FrameworkClock::current().now())) {
      _PeriodicMeta descriptor(rule->data());
      _miqexception status{};
      _megmeta handle{&descriptor, &status};
      rule->run(&handle);
    }
    // Looked at after each rule, so a termination ends the pass before the next MEG starts.
    noticeTermination();
  }
}

void MIQRuleSet::waitBetweenPasses() {
  FrameworkClock& clock = FrameworkClock::current();
  long deadline = clock.now() + kPassSeconds;
  Guard guard(lock_);
  // From 100 the deadline is 130, with wake-ups at 101, 102 and so on; a wake-up for another
  // reason just loops.
  while (running_ && clock.now() < deadline) {
    // The termination event has no wake-up of this condition: look at it every second.
    clock.waitUntil(changed_, std::min(deadline, clock.now() + 1));
    noticeTermination();
  }
}

void MIQRuleSet::noticeTermination() {
  // Turns the event into the flag that stopPeriodics clears, so the loops test one condition.
  if (miqTerminating->queryPosts() > 0) running_ = 0;
}
