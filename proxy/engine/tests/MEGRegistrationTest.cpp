/*
 * Registers rules of a test plug-in through the plug-in interface and checks which of them a rule
 * set then hands out for one fixed request and response. A registration resolves the entry names
 * and the condition and stores a rule id in the record; the rule reaches the rule set when its
 * plug-in is next enabled. Most tests therefore register, enable, and then ask the rule set. The
 * later tests cover rules that are removed while a dispatch still holds them, and registration
 * from the plug-in's own code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EditorRule.h"
#include "GeneratorRule.h"
#include "MEGRegistrationFunctions.h"
#include "MEGResult.h"
#include "MIQRuleSet.h"
#include "MonitorRule.h"
#include "RequestEditorRule.h"
#include "TestPluginHost.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace {

// The one plug-in id that is loaded in these tests; adding 1 gives an id that is not.
constexpr unsigned long kPluginId = 7;

class MEGRegistration : public testing::Test {
 protected:
  MEGRegistration() {
    facts.setRequest("GET http://www.test/index.html HTTP/1.0\r\n\r\n");
    facts.setHeader("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
  }

  // Builds a valid record that a test then spoils in one place. The record is zeroed first, so the
  // fields not set here, such as start, are null. It keeps the pointers it is given, and the
  // callers pass literals, which outlive it.
  _megregistration registration(const char* entry, const char* condition, long attachment = 0) {
    _megregistration r{};
    r.size = sizeof r;
    r.pluginId = kPluginId;
    r.name = entry;
    r.entry = entry;
    r.data = "data";
    r.condition = condition;
    r.priority = 1;
    r.options = 1;
    r.attachment = attachment;
    return r;
  }

  // Lists the names in the order the rule set chose them, each followed by a space, so one
  // comparison checks both the choice and the order. An empty text means that no generator
  // applies.
  std::string generators() {
    GeneratorRequestList chosen;
    ruleSet.getGenerators(facts, chosen);
    std::string text;
    for (const auto& rule : chosen) text += std::string(rule->name()) + " ";
    return text;
  }

  // The order of these members matters: they are destroyed in reverse, so the plug-in goes before
  // the rule set and the library it was given references to.
  TestPluginLibrary library;
  MIQRuleSet ruleSet;
  TestLoadedPlugin plugin{kPluginId, &ruleSet, library};
  _DocumentInfo facts;
};

TEST_F(MEGRegistration, ResultsOfRegistration) {
  ASSERT_TRUE(library.loaded());
  _megregistration r = registration("TestGenerator", "host *.test");
  r.pluginId = kPluginId + 1;
  EXPECT_EQ(registerGenerator(&r), MEGResult::NO_PLUGIN);
  // The id tells how far a failed registration got. It stays 0 when the plug-in or the entry is
  // not found, while a bad condition is noticed after an id has been given out.
  EXPECT_EQ(r.ruleId, 0u);

  r = registration("NoSuchEntry", "host *.test");
  EXPECT_EQ(registerGenerator(&r), MEGResult::NO_ENTRY);
  EXPECT_EQ(r.ruleId, 0u);
  r = registration(nullptr, "host *.test");
  EXPECT_EQ(registerGenerator(&r), MEGResult::NO_ENTRY);

  r = registration("TestGenerator", "host x )");
  EXPECT_EQ(registerGenerator(&r), MEGResult::BAD_CONDITION);
  EXPECT_NE(r.ruleId, 0u);
  // Refused rules are not kept.
  EXPECT_EQ(deregisterMEG(kPluginId, r.ruleId), MEGResult::NO_RULE);

  // For a periodic rule the condition is an interval, so "abc" is refused where "2 days" is
  // accepted in a later test.
  r = registration("TestPeriodic", "abc");
  EXPECT_EQ(registerPeriodic(&r), MEGResult::BAD_CONDITION);
  EXPECT_EQ(setMEGOptions(kPluginId, r.ruleId, 1), MEGResult::NO_RULE);

  r = registration("TestGenerator", "host *.test");
  EXPECT_EQ(registerGenerator(&r), MEGResult::OK);
  EXPECT_EQ(queryMEGOptions(kPluginId, r.ruleId), 1u);
}

TEST_F(MEGRegistration, RulesReachTheRuleSetWhenThePluginIsEnabled) {
  _megregistration r = registration("TestGenerator", "host *.test");
  ASSERT_EQ(registerGenerator(&r), MEGResult::OK);
  EXPECT_EQ(generators(), "");
  EXPECT_EQ(isPluginEnabled(kPluginId), 0);
  EXPECT_EQ(enablePlugin(kPluginId), 0u);
  EXPECT_EQ(isPluginEnabled(kPluginId), 1);
  EXPECT_EQ(generators(), "TestGenerator ");
  // Filed while enabled: waits for the next enabling.
  _megregistration later = registration("TestGenerator", "host www.test");
  later.name = "later";
  ASSERT_EQ(registerGenerator(&later), MEGResult::OK);
  EXPECT_EQ(generators(), "TestGenerator ");
  EXPECT_EQ(disablePlugin(kPluginId), 0u);
  EXPECT_EQ(generators(), "");
  EXPECT_EQ(enablePlugin(kPluginId), 0u);
  // Disabling and enabling files the plug-in's rules afresh, which brings in the one that was
  // waiting. It now stands first although both have priority 1.
  EXPECT_EQ(generators(), "later TestGenerator ");
  EXPECT_EQ(queryMEGOptions(kPluginId, r.ruleId), 1u);

  // An unknown plug-in is reported as not enabled, and enabling or disabling it returns 0 like a
  // success, so these results do not reveal a wrong id.
  EXPECT_EQ(isPluginEnabled(kPluginId + 1), 0);
  EXPECT_EQ(enablePlugin(kPluginId + 1), 0u);
  EXPECT_EQ(disablePlugin(kPluginId + 1), 0u);
}

TEST_F(MEGRegistration, OptionsOfARule) {
  _megregistration r = registration("TestGenerator", "host *.test");
  // Options are bits, and 1 is the one that enableMEG and disableMEG change. From 3, disabling
  // leaves 2, and the rule is still chosen because its options are not zero. Setting 0 takes it
  // out, and enabling makes it 1 and brings it back.
  r.options = 3;
  ASSERT_EQ(registerGenerator(&r), MEGResult::OK);
  plugin.enable();
  EXPECT_EQ(disableMEG(kPluginId, r.ruleId), 0u);
  EXPECT_EQ(queryMEGOptions(kPluginId, r.ruleId), 2u);
  EXPECT_EQ(generators(), "TestGenerator ");
  EXPECT_EQ(setMEGOptions(kPluginId, r.ruleId, 0), 0u);
  EXPECT_EQ(generators(), "");
  EXPECT_EQ(enableMEG(kPluginId, r.ruleId), 0u);
  EXPECT_EQ(queryMEGOptions(kPluginId, r.ruleId), 1u);
  EXPECT_EQ(generators(), "TestGenerator ");

  // The offset keeps this id clear of those given out so far. A missing rule is an error for every
  // call but the query, which has no error value and returns 0.
  const unsigned long missing = r.ruleId + 1000;
  EXPECT_EQ(enableMEG(kPluginId, missing), MEGResult::NO_RULE);
  EXPECT_EQ(disableMEG(kPluginId, missing), MEGResult::NO_RULE);
  EXPECT_EQ(setMEGOptions(kPluginId, missing, 1), MEGResult::NO_RULE);
  EXPECT_EQ(queryMEGOptions(kPluginId, missing), 0u);
  EXPECT_EQ(deregisterMEG(kPluginId, missing), MEGResult::NO_RULE);
  // With an unknown plug-in the two switches return 0, while setting options and deregistering
  // report the missing plug-in.
  EXPECT_EQ(enableMEG(kPluginId + 1, r.ruleId), 0u);
  EXPECT_EQ(disableMEG(kPluginId + 1, r.ruleId), 0u);
  EXPECT_EQ(setMEGOptions(kPluginId + 1, r.ruleId, 1), MEGResult::NO_PLUGIN);
  EXPECT_EQ(queryMEGOptions(kPluginId + 1, r.ruleId), 0u);
  EXPECT_EQ(deregisterMEG(kPluginId + 1, r.ruleId), MEGResult::NO_PLUGIN);
}

TEST_F(MEGRegistration, MonitorsAreFiledByAttachment) {
  // For a monitor the attachment chooses its place: 0 is the front end, 1 the back end, and 2
  // waits for an editor that names it.
  _megregistration front = registration("TestMonitor", "", 0);
  _megregistration back = registration("TestMonitor", "", 1);
  _megregistration attached = registration("TestMonitor", "", 2);
  ASSERT_EQ(registerMonitor(&front), 0u);
  ASSERT_EQ(registerMonitor(&back), 0u);
  ASSERT_EQ(registerMonitor(&attached), 0u);
  plugin.enable();
  MonitorEditorRequestList chosen;
  ruleSet.getEditorsAndMonitors(facts, chosen);
  ASSERT_EQ(chosen.frontEndMonitors.size(), 1u);
  ASSERT_EQ(chosen.backEndMonitors.size(), 1u);
  EXPECT_EQ(chosen.frontEndMonitors.front()->ruleId(), front.ruleId);
  EXPECT_EQ(chosen.backEndMonitors.front()->ruleId(), back.ruleId);
  // The attached one runs only with its editor, but it is the plug-in's.
  EXPECT_EQ(queryMEGOptions(kPluginId, attached.ruleId), 1u);
}

// An attached monitor runs on its editor's decision, so its own condition is not needed and the
// rule is kept in spite of the error. A front-end monitor with the same condition is dropped, as
// its condition would have to be evaluated.
TEST_F(MEGRegistration, AttachedMonitorWithABadConditionCanStillBeAttached) {
  _megregistration monitor = registration("TestMonitor", "host x )", 2);
  EXPECT_EQ(registerMonitor(&monitor), MEGResult::BAD_CONDITION);
  ASSERT_NE(monitor.ruleId, 0u);
  EXPECT_EQ(setMEGOptions(kPluginId, monitor.ruleId, 1), 0u);
  _megregistration frontEnd = registration("TestMonitor", "host x )", 0);
  EXPECT_EQ(registerMonitor(&frontEnd), MEGResult::BAD_CONDITION);
  EXPECT_EQ(setMEGOptions(kPluginId, frontEnd.ruleId, 1), MEGResult::NO_RULE);

  // For an editor the attachment is the rule id of the monitor that goes with it, not a place. The
  // monitor has to be registered first for its id to be known.
  _megregistration editor =
      registration("TestEditor", "content-type text/*", static_cast<long>(monitor.ruleId));
  ASSERT_EQ(registerEditor(&editor), 0u);
  plugin.enable();
  MonitorEditorRequestList chosen;
  ruleSet.getEditorsAndMonitors(facts, chosen);
  ASSERT_EQ(chosen.editors.size(), 1u);
  std::shared_ptr<MonitorRule> attachedMonitor = chosen.editors.front()->attachedMonitor();
  ASSERT_NE(attachedMonitor, nullptr);
  EXPECT_EQ(attachedMonitor->ruleId(), monitor.ruleId);
  EXPECT_TRUE(chosen.frontEndMonitors.empty());

  // A monitor that goes is no longer attached.
  EXPECT_EQ(deregisterMEG(kPluginId, monitor.ruleId), 0u);
  // The test's own pointer is dropped first, since it could keep the monitor alive and hide
  // whether the editor still does.
  attachedMonitor.reset();
  EXPECT_EQ(chosen.editors.front()->attachedMonitor(), nullptr);
  // Attaching by an id that is no monitor attaches nothing.
  _megregistration noMonitor = registration("TestEditor", "", static_cast<long>(editor.ruleId));
  ASSERT_EQ(registerEditor(&noMonitor), 0u);
}

// An editor's start is bound when the record is long enough to name it; it then decides from
// the response head, with the rule's data, whether the editor takes the response.
TEST_F(MEGRegistration, EditorStartIsBoundFromARecordThatHoldsIt) {
  // A record of this size ends just before the start field, like one from a plug-in built without
  // that field.
  constexpr unsigned long kShort = offsetof(_megregistration, start);
  struct Case {
    const char* start;
    unsigned long size;
    unsigned long result;
    bool takesText;  // a text/plain response, which the start passes when bound
  } cases[] = {
      {"TestEditorStart", sizeof(_megregistration), MEGResult::OK, false},
      {nullptr, sizeof(_megregistration), MEGResult::OK, true},
      {"NoSuchEntry", sizeof(_megregistration), MEGResult::NO_ENTRY, true},
      // A plug-in that knows nothing of starts: whatever lies past its record is not read.
      {"NoSuchEntry", kShort, MEGResult::OK, true},
  };
  _DocumentInfo image;
  image.setHeader("HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n\r\n");
  // The cases share one plug-in, so a successful one removes its rule again at the end; otherwise
  // the next would find two editors.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start ? c.start : "no start") + ", size " + std::to_string(c.size));
    _megregistration r = registration("TestEditor", "");
    // The start is handed the rule's data, here the content type that it is to pass over.
    r.data = "text/plain";
    r.start = c.start;
    r.size = c.size;
    ASSERT_EQ(registerEditor(&r), c.result);
    if (c.result != MEGResult::OK) continue;
    plugin.enable();
    MonitorEditorRequestList chosen;
    ruleSet.getEditorsAndMonitors(facts, chosen);
    // The chosen list holds shared pointers, so the editor can still be asked after its plug-in
    // has left the rule set.
    plugin.disable();
    ASSERT_EQ(chosen.editors.size(), 1u);
    // Wraps a head in a finished response without a body, because an editor's start is asked
    // through a reader. The head is copied in before the data is declared complete, and the reader
    // is owned here so that it is freed after the answer.
    auto takes = [&chosen](_DocumentInfo& head) {
      _DataBufferRead* reader = nullptr;
      _DataBufferWrite response(&reader, 0);
      *response.docInfo() = head;
      response.allDataWritten();
      std::unique_ptr<_DataBufferRead> owned(reader);
      return chosen.editors.front()->takes(*reader);
    };
    EXPECT_EQ(takes(facts), c.takesText);
    // An image must be taken in every case: a bound start passes over text/plain alone, and
    // without a start the editor takes whatever its empty condition matches.
    EXPECT_TRUE(takes(image));
    EXPECT_EQ(deregisterMEG(kPluginId, r.ruleId), 0u);
  }
}

// The dispatch list shares ownership of its rules. Deregistering stops new dispatches from finding
// the rule, but its name and condition must stay usable until the last list that holds it is gone.
TEST_F(MEGRegistration, DeregisteredRuleOutlivesTheDispatchThatHoldsIt) {
  _megregistration r = registration("TestGenerator", "host *.test");
  ASSERT_EQ(registerGenerator(&r), 0u);
  plugin.enable();
  GeneratorRequestList running;
  ruleSet.getGenerators(facts, running);
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(deregisterMEG(kPluginId, r.ruleId), 0u);
  EXPECT_EQ(generators(), "");
  EXPECT_EQ(deregisterMEG(kPluginId, r.ruleId), MEGResult::NO_RULE);
  // Still whole for the dispatch that chose it.
  EXPECT_EQ(running.front()->ruleId(), r.ruleId);
  EXPECT_STREQ(running.front()->condition().text(), "host *.test");
  EXPECT_NE(running.front()->condition().evaluate(facts), 0);
}

TEST_F(MEGRegistration, DeregisteringWhileRequestsAskAndRun) {
  plugin.enable();
  std::atomic<bool> stop{false};
  std::vector<std::thread> requests;
  // Three readers keep choosing and evaluating rules while the main thread adds and removes them,
  // so a rule freed too early has a good chance of being used. Each thread has its own document,
  // which leaves the rule set and the rules as the shared state.
  for (int t = 0; t < 3; ++t) {
    requests.emplace_back([&] {
      _DocumentInfo mine;
      mine.setRequest("GET http://www.test/ HTTP/1.0\r\n\r\n");
      while (!stop) {
        GeneratorRequestList chosen;
        ruleSet.getGenerators(mine, chosen);
        for (const auto& rule : chosen) {
          EXPECT_NE(rule->condition().evaluate(mine), 0);
          EXPECT_EQ(rule->data(), "data");
        }
      }
    });
  }
  for (int round = 0; round < 200; ++round) {
    // Odd rounds use a host condition and even ones an empty condition, so both kinds are removed
    // under load. Both match the readers' request.
    _megregistration r = registration("TestGenerator", round % 2 ? "host *.test" : "");
    ASSERT_EQ(registerGenerator(&r), 0u);
    // The plug-in is already enabled, so the new rule would stay filed and unseen without this
    // disabling and enabling.
    plugin.disable();
    plugin.enable();
    disableMEG(kPluginId, r.ruleId);
    enableMEG(kPluginId, r.ruleId);
    EXPECT_EQ(deregisterMEG(kPluginId, r.ruleId), 0u);
  }
  // Set before joining, since the readers loop until they see it.
  stop = true;
  for (auto& request : requests) request.join();
  EXPECT_EQ(generators(), "");
}

TEST_F(MEGRegistration, PluginRegistersFromItsInitialisation) {
  // The function is looked up in the loaded library, so the registrations come from the plug-in's
  // side of the interface as they would in the engine.
  auto initialize =
      library.entry<unsigned long (*)(unsigned long, const char*)>("TestPlugin_Initialize");
  ASSERT_NE(initialize, nullptr);
  EXPECT_EQ(initialize(kPluginId, ""), 0u);
  EXPECT_EQ(generators(), "");
  plugin.enable();
  EXPECT_EQ(generators(), "Answer ");
  MonitorEditorRequestList chosen;
  ruleSet.getEditorsAndMonitors(facts, chosen);
  ASSERT_EQ(chosen.editors.size(), 1u);
  EXPECT_EQ(chosen.editors.front()->name(), "Shout");
  ASSERT_EQ(chosen.backEndMonitors.size(), 1u);
  EXPECT_EQ(chosen.backEndMonitors.front()->name(), "Count");
  // Request editors are run by this call rather than handed back to be run later; the list records
  // which ones ran.
  RequestEditorRequestList ran;
  EXPECT_EQ(ruleSet.getRequestEditors(facts, ran), 0);
  EXPECT_EQ(ran.front()->name(), "Login");
  // Initialising a plug-in that is not loaded fails like any registration.
  testing::internal::CaptureStdout();
  EXPECT_EQ(initialize(kPluginId + 1, ""), MEGResult::NO_PLUGIN);
  // The prefix test accepts further output after the first failure. The rc of 20 printed here is
  // the value of NO_PLUGIN.
  EXPECT_EQ(
      testing::internal::GetCapturedStdout().rfind("TestPlugin: Answer rule failed rc = 20\n", 0),
      0u);
}

// The simple forms print a line for a failure, made of the plug-in's name, the rule's name and the
// result: 24 for the missing entry and 21 for the bad condition. The periodic rule succeeds and
// must print nothing, so the captured text has two lines for three calls.
TEST_F(MEGRegistration, SimpleRegistrationReportsFailures) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(registerSimpleGenerator(kPluginId, "Host", "Gen", "Missing", "", 1),
            MEGResult::NO_ENTRY);
  EXPECT_EQ(registerSimpleMonitor(kPluginId, "Host", "Mon", "TestMonitor", "(host", 1, 0),
            MEGResult::BAD_CONDITION);
  EXPECT_EQ(registerSimplePeriodic(kPluginId, "Host", "Tick", "TestPeriodic", "2 days", 1), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Host: Gen rule failed rc = 24\nHost: Mon rule failed rc = 21\n");
}

}  // namespace
