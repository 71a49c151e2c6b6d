/*
 * Checks the rule set from both sides: how queries choose, order and hold rules for a request, and
 * how a background thread runs periodic rules. Rules are built with a counting module, so a test
 * can tell from a counter how often a rule ran, and from the names in a result list which rules
 * were chosen and in what order. The periodic tests drive the thread through process-wide
 * semaphores, an enable flag and a manual clock, and read the counters once the thread sleeps or
 * has ended. Further tests cover refused conditions, rule ids and the wording of intervals.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CountingModule.h"
#include "EditorRule.h"
#include "GeneratorRule.h"
#include "IdCounter.h"
#include "MEGResult.h"
#include "MIQEventSemaphore.h"
#include "MIQGlobals.h"
#include "MIQRuleSet.h"
#include "ManualClock.h"
#include "MonitorRule.h"
#include "PeriodicRule.h"
#include "RequestEditorRule.h"
#include "_DocumentInfo.h"

namespace {

// A rule of the kind, initialised as a registration would.
template <typename Rule>
std::shared_ptr<Rule> makeRule(std::atomic<int>& calls, const char* name, long priority,
                               const char* condition, unsigned long options = 1) {
  // The registration lives only for this call, and init writes the new rule's id back into it,
  // which is compared below.
  _megregistration registration{};
  registration.name = name;
  registration.entry = "entry";
  registration.priority = priority;
  registration.condition = condition;
  registration.options = options;
  auto rule = std::make_shared<Rule>();
  EXPECT_EQ(rule->init(&registration, std::make_unique<CountingModule>(calls)), MEGResult::OK)
      << condition;
  EXPECT_EQ(registration.ruleId, rule->ruleId());
  return rule;
}

class RuleSetTest : public testing::Test {
 protected:
  // The request matches "host x", "host *" and "path /page", but not "host y"; the tests pick
  // their conditions to suit.
  RuleSetTest() { facts.setRequest("GET http://x/page HTTP/1.0\r\n\r\n"); }

  // Each name is followed by a space, so "a b " means two rules in that order and an empty list
  // gives "".
  template <typename List>
  static std::string names(const List& rules) {
    std::string text;
    for (const auto& rule : rules) text += std::string(rule->name()) + " ";
    return text;
  }
  std::string generatorOrder() {
    GeneratorRequestList chosen;
    EXPECT_EQ(ruleSet.getGenerators(facts, chosen), 0);
    return names(chosen);
  }

  std::atomic<int> calls{0};
  _DocumentInfo facts;
  MIQRuleSet ruleSet;
};

// Priority decides first. Among equals the more exact condition wins, so "host x" goes before
// "host *" in whichever order they were added.
TEST_F(RuleSetTest, GeneratorsOrderByPriorityThenWeightThenArrival) {
  struct Case {
    const char* name;
    long priority;
    const char* condition;
  };
  const std::vector<std::vector<Case>> arrivals = {
      {{"exact", 1, "host x"}, {"any", 1, "host *"}, {"high", 2, "host *"}},
      {{"high", 2, "host *"}, {"any", 1, "host *"}, {"exact", 1, "host x"}},
      {{"any", 1, "host *"}, {"exact", 1, "host x"}, {"high", 2, "host *"}}};
  for (const auto& arrival : arrivals) {
    MIQRuleSet set;
    for (const Case& c : arrival)
      set.addGenerator(makeRule<GeneratorRule>(calls, c.name, c.priority, c.condition));
    GeneratorRequestList chosen;
    set.getGenerators(facts, chosen);
    EXPECT_EQ(names(chosen), "high exact any ");
  }
  // Equal in priority and weight: in the order of arrival.
  ruleSet.addGenerator(makeRule<GeneratorRule>(calls, "first", 1, "host x"));
  ruleSet.addGenerator(makeRule<GeneratorRule>(calls, "second", 1, "path /page"));
  ruleSet.addGenerator(makeRule<GeneratorRule>(calls, "third", 1, "host x"));
  // Its condition has two terms, yet priority 0 still puts it behind the rules of priority 1. The
  // rule after it shows that priorities may be negative and that an empty condition matches.
  ruleSet.addGenerator(makeRule<GeneratorRule>(calls, "low", 0, "host x & path /page"));
  ruleSet.addGenerator(makeRule<GeneratorRule>(calls, "negative", -5, ""));
  EXPECT_EQ(generatorOrder(), "first second third low negative ");
}

TEST_F(RuleSetTest, QueriesSkipInactiveAndUnmatchedRules) {
  auto off = makeRule<GeneratorRule>(calls, "off", 3, "host x", 0);
  auto other = makeRule<GeneratorRule>(calls, "other", 2, "host y");
  auto on = makeRule<GeneratorRule>(calls, "on", 1, "host x", 3);
  // A null condition is accepted by init, but the rule is not chosen, unlike one whose condition
  // is the empty string.
  auto none = std::make_shared<GeneratorRule>();
  _megregistration noCondition{};
  noCondition.name = "none";
  noCondition.options = 1;
  ASSERT_EQ(none->init(&noCondition, std::make_unique<CountingModule>(calls)), MEGResult::OK);
  for (const auto& rule : {off, other, on, none}) ruleSet.addGenerator(rule);
  EXPECT_EQ(generatorOrder(), "on ");
  // Clearing bit 0 of 3 leaves 2: still active.
  on->disable();
  EXPECT_EQ(on->options(), 2u);
  EXPECT_EQ(generatorOrder(), "on ");
  // Disabling touches bit 0 only, so the remaining bit has to go through setOptions(0) before the
  // rule counts as inactive. Enabling the other rule turns its 0 into 1.
  on->disable();
  on->setOptions(0);
  off->enable();
  EXPECT_EQ(off->options(), 1u);
  EXPECT_EQ(generatorOrder(), "off ");
}

TEST_F(RuleSetTest, RequestEditorsRunOnceEachInOrder) {
  ruleSet.addRequestEditor(makeRule<RequestEditorRule>(calls, "second", 1, "host x"));
  ruleSet.addRequestEditor(makeRule<RequestEditorRule>(calls, "first", 2, ""));
  ruleSet.addRequestEditor(makeRule<RequestEditorRule>(calls, "never", 3, "host y"));
  // The list is the memory between calls: each call adds one matching rule that is not yet in it,
  // at the front, and returns 0. With two matching rules the third call finds nothing left,
  // returns 1 and leaves the list alone. A new list would start the sequence again.
  RequestEditorRequestList ran;
  EXPECT_EQ(ruleSet.getRequestEditors(facts, ran), 0);
  EXPECT_EQ(names(ran), "first ");
  EXPECT_EQ(ruleSet.getRequestEditors(facts, ran), 0);
  EXPECT_EQ(names(ran), "second first ");
  EXPECT_EQ(ruleSet.getRequestEditors(facts, ran), 1);
  EXPECT_EQ(names(ran), "second first ");
}

TEST_F(RuleSetTest, EditorsAndMonitorsAreChosenByKind) {
  ruleSet.addEditor(makeRule<EditorRule>(calls, "edit", 1, "host x"));
  ruleSet.addEditor(makeRule<EditorRule>(calls, "skip", 1, "host y"));
  ruleSet.addFrontEndMonitor(makeRule<MonitorRule>(calls, "front", 1, ""));
  ruleSet.addBackEndMonitor(makeRule<MonitorRule>(calls, "back2", 1, "host x"));
  ruleSet.addBackEndMonitor(makeRule<MonitorRule>(calls, "back1", 2, "host x"));
  // One query fills three separate lists, each filtered by condition; the back-end monitors come
  // out by priority, not by arrival.
  MonitorEditorRequestList chosen;
  EXPECT_EQ(ruleSet.getEditorsAndMonitors(facts, chosen), 0);
  EXPECT_EQ(names(chosen.frontEndMonitors), "front ");
  EXPECT_EQ(names(chosen.backEndMonitors), "back1 back2 ");
  EXPECT_EQ(names(chosen.editors), "edit ");
}

TEST_F(RuleSetTest, RemovalUnlinksWithoutDeleting) {
  auto kept = makeRule<GeneratorRule>(calls, "kept", 1, "");
  auto gone = makeRule<GeneratorRule>(calls, "gone", 1, "");
  ruleSet.addGenerator(kept);
  ruleSet.addGenerator(gone);
  GeneratorRequestList running;
  ruleSet.getGenerators(facts, running);
  // The weak pointer watches the rule's lifetime without prolonging it. After removal and reset,
  // the list in running is the last owner, so clearing that list must destroy the rule.
  std::weak_ptr<GeneratorRule> watch = gone;
  ruleSet.removeGenerator(gone.get());
  gone.reset();
  EXPECT_EQ(generatorOrder(), "kept ");
  // The dispatch that chose it still holds it.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(names(running), "kept gone ");
  running.clear();
  EXPECT_TRUE(watch.expired());
}

// Three threads query while this one adds and removes eight rules 300 times and changes their
// options. The vector keeps the rules alive throughout, so the test is about the rule set's lists
// and the options, not about the rules' destruction.
TEST_F(RuleSetTest, QueriesRunWhileRulesComeAndGo) {
  std::vector<std::shared_ptr<GeneratorRule>> rules;
  for (int i = 0; i < 8; ++i) {
    // Mixes priorities 0 to 2 with both conditions, so that insertions land at different places: i
    // = 5 gives priority 2 and "host x".
    rules.push_back(makeRule<GeneratorRule>(calls, "rule", i % 3, i % 2 ? "host x" : "host *"));
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> askers;
  for (int t = 0; t < 3; ++t) {
    askers.emplace_back([&] {
      while (!stop) {
        GeneratorRequestList chosen;
        ruleSet.getGenerators(facts, chosen);
        for (const auto& rule : chosen) EXPECT_TRUE(rule->name() == "rule");
      }
    });
  }
  for (int round = 0; round < 300; ++round) {
    for (const auto& rule : rules) {
      ruleSet.addGenerator(rule);
      // Runs through 0, 1, 2 and 3, so in every fourth round the rules turn inactive while they
      // are being queried.
      rule->setOptions(round % 4);
    }
    for (const auto& rule : rules) ruleSet.removeGenerator(rule.get());
  }
  // Must come before the joins, since the askers loop until they see it.
  stop = true;
  for (auto& asker : askers) asker.join();
  EXPECT_EQ(generatorOrder(), "");
}

// The stray parenthesis makes init fail, yet the rule still has an id and reports it. Its options
// stay 0 although 1 was registered, which keeps it inactive.
TEST(MEGRule, ConditionThatDoesNotParseRefusesTheRule) {
  std::atomic<int> calls{0};
  _megregistration registration{};
  registration.condition = "host x )";
  registration.options = 1;
  auto rule = std::make_shared<GeneratorRule>();
  EXPECT_EQ(rule->init(&registration, std::make_unique<CountingModule>(calls)),
            MEGResult::BAD_CONDITION);
  EXPECT_NE(registration.ruleId, 0u);
  EXPECT_EQ(registration.ruleId, rule->ruleId());
  EXPECT_EQ(rule->options(), 0u);
  EXPECT_EQ(rule->data(), "");
}

TEST(MEGRule, RuleIdsCountUpAndStopAtZero) {
  // The counter starts from the last id given, so the first result is one higher. After ULONG_MAX
  // it returns 0 and stays there, so that no earlier id is handed out twice.
  IdCounter counter(ULONG_MAX - 2);
  EXPECT_EQ(counter.next(), ULONG_MAX - 1);
  EXPECT_EQ(counter.next(), ULONG_MAX);
  EXPECT_EQ(counter.next(), 0u);
  EXPECT_EQ(counter.next(), 0u);
  // Ids are taken at construction, before any init, so two rules declared together get
  // neighbouring ids.
  GeneratorRule a, b;
  EXPECT_EQ(b.ruleId(), a.ruleId() + 1);
}

TEST(PeriodicRule, IntervalWords) {
  // Parts add up: "2 hours and 30 minutes" is 7200 + 1800 = 9000. A unit without a number counts
  // as one, and a trailing number without a unit as seconds, so "5 hours 10" is 18010. A lone "1"
  // is special and gives 0, as do null and blank text. A zero count is refused, and so is
  // overflow, whether the number itself is too large for a long or only its product with 86400.
  const struct {
    const char* text;
    bool parses;
    long seconds;
  } cases[] = {{"2 hours and 30 minutes", true, 9000},
               {"1 day", true, 86400},
               {"90", true, 90},
               {"hour", true, 3600},
               {"5 hours 10", true, 18010},
               {"10", true, 10},
               {"1", true, 0},
               {"1 minute", true, 60},
               {"3 Days And 1 HOUR", true, 262800},
               {"2 minutes\t2\nseconds", true, 122},
               {"10s", true, 10},
               {"", true, 0},
               {nullptr, true, 0},
               {"  \r", true, 0},
               {"abc", false, 0},
               {"0", false, 0},
               {"two hours", false, 0},
               {"5 hours 0 minutes", false, 0},
               {"99999999999999999999 days", false, 0},
               {"999999999999999 days", false, 0}};
  for (const auto& c : cases) {
    // Starts at -1 so that an expected 0 has to be written by the parser.
    long seconds = -1;
    EXPECT_EQ(PeriodicRule::parseInterval(c.text, seconds), c.parses) << (c.text ? c.text : "null");
    if (c.parses) {
      EXPECT_EQ(seconds, c.seconds) << c.text;
    }
  }
  // The same refusal seen through a rule: an interval that does not parse fails init and leaves
  // the rule inactive.
  std::atomic<int> calls{0};
  _megregistration registration{};
  registration.condition = "abc";
  registration.options = 1;
  PeriodicRule rule;
  EXPECT_EQ(rule.init(&registration, std::make_unique<CountingModule>(calls)),
            MEGResult::BAD_CONDITION);
  EXPECT_EQ(rule.options(), 0u);
}

TEST(PeriodicRule, DueWhenNeverRunOrAfterItsInterval) {
  std::atomic<int> calls{0};
  ManualClock clock(5000);
  auto rule = makeRule<PeriodicRule>(calls, "tick", 1, "1 minute");
  EXPECT_TRUE(rule->isDue(5000));
  _megmeta none{nullptr, nullptr};
  // The run happens with the clock at 5000, so the one-minute rule is next due at 5060 and not a
  // second earlier.
  rule->run(&none);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(rule->isDue(5059));
  EXPECT_TRUE(rule->isDue(5060));
}

// The periodic thread, on a clock that moves only when the test says so. The rule set goes
// before the clock, so its thread has ended before the clock does.
class PeriodicThread : public testing::Test {
 protected:
  PeriodicThread() {
    miqAllPluginsLoaded->clear();
    miqTerminating->clear();
  }
  // The semaphores and the enable flag are shared by the whole process, so a test that posts or
  // changes them must not leave that behind for the next one.
  ~PeriodicThread() override {
    miqAllPluginsLoaded->clear();
    miqTerminating->clear();
    miqEnabled = 1;
  }

  ManualClock clock{1000};
  std::atomic<int> calls{0};
  MIQRuleSet ruleSet;
};

TEST_F(PeriodicThread, RunsDueRulesOnPassesThirtySecondsApart) {
  // One counter for each rule, so their runs can be told apart; the inactive rule counts into
  // calls, which has to stay 0.
  std::atomic<int> minute{0}, everyPass{0};
  ruleSet.addPeriodic(makeRule<PeriodicRule>(minute, "minute", 1, "1 minute"));
  ruleSet.addPeriodic(makeRule<PeriodicRule>(everyPass, "every", 1, "1"));
  ruleSet.addPeriodic(makeRule<PeriodicRule>(calls, "off", 1, "1", 0));
  ruleSet.startPeriodics();
  // Nothing runs before all plug-ins are loaded.
  EXPECT_EQ(minute + everyPass, 0);
  miqAllPluginsLoaded->post();
  // The thread goes to sleep when its pass is over, so waiting for that makes the counts below
  // settled.
  ASSERT_TRUE(clock.awaitSleeper(1001));
  EXPECT_EQ(minute, 1);
  EXPECT_EQ(everyPass, 1);
  clock.advance(30);
  ASSERT_TRUE(clock.awaitSleeper(1031));
  EXPECT_EQ(minute, 1);
  EXPECT_EQ(everyPass, 2);
  // The minute rule ran at 1000 and is due again at 1060, so it runs on the first and third passes
  // and skips the one at 1030.
  clock.advance(30);
  ASSERT_TRUE(clock.awaitSleeper(1061));
  EXPECT_EQ(minute, 2);
  EXPECT_EQ(everyPass, 3);
  EXPECT_EQ(calls, 0);
  ruleSet.stopPeriodics();
}

TEST_F(PeriodicThread, NothingRunsWhileTheFrameworkIsDisabled) {
  miqEnabled = 0;
  ruleSet.addPeriodic(makeRule<PeriodicRule>(calls, "tick", 1, "1"));
  miqAllPluginsLoaded->post();
  ruleSet.startPeriodics();
  ASSERT_TRUE(clock.awaitSleeper(1001));
  EXPECT_EQ(calls, 0);
  // Set before the clock moves, because advancing wakes the thread for its next pass. Passes go on
  // while disabled; they just run no rule.
  miqEnabled = 1;
  clock.advance(30);
  ASSERT_TRUE(clock.awaitSleeper(1031));
  EXPECT_EQ(calls, 1);
  ruleSet.stopPeriodics();
}

TEST_F(PeriodicThread, TerminationEndsThePassAndTheThread) {
  {
    MIQRuleSet set;
    set.addPeriodic(makeRule<PeriodicRule>(calls, "first", 2, "1"));
    set.addPeriodic(makeRule<PeriodicRule>(calls, "second", 1, "1"));
    miqAllPluginsLoaded->post();
    // Posted before the thread starts, so the outcome is fixed: the rule of priority 2 runs, then
    // the pass breaks off before the second one.
    miqTerminating->post();
    set.startPeriodics();
    // The destructor waits for the thread, which ends without stopPeriodics.
  }
  EXPECT_EQ(calls, 1);
}

// The thread is still waiting for the plug-ins here, so stopping has to wake it from that wait,
// and no rule may run on the way out.
TEST_F(PeriodicThread, StopsBeforeAllPluginsAreLoaded) {
  {
    MIQRuleSet set;
    set.addPeriodic(makeRule<PeriodicRule>(calls, "tick", 1, "1"));
    set.startPeriodics();
    set.stopPeriodics();
  }
  EXPECT_EQ(calls, 0);
}

}  // namespace
