// The test plug-in's MEGs, registered and run by their rules over real streams.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataBufferReadFunctions.h"
#include "DataBufferWriteFunctions.h"
#include "EditorRule.h"
#include "GeneratorRule.h"
#include "MEGMetaKind.h"
#include "MEGRegistrationFunctions.h"
#include "MIQEventSemaphore.h"
#include "MIQGlobals.h"
#include "MIQRuleSet.h"
#include "ManualClock.h"
#include "MonitorRule.h"
#include "PeriodicRule.h"
#include "RequestEditorRule.h"
#include "TestPluginHost.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace {

// Registrations and the loaded plug-in must carry the same id, since r.pluginId is what ties a MEG
// to its plug-in.
constexpr unsigned long kPluginId = 11;

// A stream written completely up front: its writer and first reader.
struct Stream {
  // Leaves the stream open and empty, for a MEG to write into. The writer's constructor fills
  // first, which the reader then takes over.
  Stream() : writer(std::make_unique<_DataBufferWrite>(&first, 8100)), reader(first) {}
  Stream(const char* head, const std::string& body) : Stream() {
    writer->docInfo()->setRequest(head);
    writer->write(body.data(), static_cast<int>(body.size()));
    // Ends the stream, which is what lets rest() see its closing status 1.
    writer->allDataWritten();
  }

  // Everything the first reader has left; EOD must end it.
  std::string rest() {
    std::string text;
    char piece[64];
    int got = 0;
    int status;
    while ((status = reader->readData(piece, sizeof piece, got, 0)) == 0) text.append(piece, got);
    EXPECT_EQ(status, 1) << "the stream did not end";
    return text;
  }

  // Must stay declared before writer and reader: members are initialised in this order, so first
  // is set to null, then filled by the writer, then passed to the reader.
  _DataBufferRead* first = nullptr;
  std::unique_ptr<_DataBufferWrite> writer;
  std::unique_ptr<_DataBufferRead> reader;
};

// Handles as the engine passes them to a MEG; the handles of facts that the MEG asked for are
// dropped with them.
struct Handles {
  // Input and output report into the one status member. A monitor has no output, so out may be
  // left null.
  explicit Handles(_DataBufferRead* in, _DataBufferWrite* out = nullptr)
      : input{in, nullptr, &status}, output{out, nullptr, &status} {}
  // Clears the handles, not the streams, which belong to their Stream objects. Declare a Handles
  // after the streams it refers to, so that it is destroyed before them.
  ~Handles() {
    DataBufferRead_ClearReal(nullptr, &input);
    DataBufferWrite_ClearReal(nullptr, &output);
  }

  _miqexception status{};
  _databufferread input;
  _databufferwrite output;
};

class PluginMEG : public testing::Test {
 protected:
  PluginMEG() { plugin.enable(); }

  // Registers one MEG of the test plug-in and returns the id of its rule.
  unsigned long registered(unsigned long (*registerKind)(_megregistration*), const char* entry,
                           const char* data, const char* condition, long attachment = 0) {
    _megregistration r{};
    r.pluginId = kPluginId;
    r.name = entry;
    r.entry = entry;
    r.data = data;
    r.condition = condition;
    r.options = 1;
    r.attachment = attachment;
    EXPECT_EQ(registerKind(&r), 0u) << entry;
    // The fixture enabled the plug-in before this MEG was registered. Switching it off and on
    // again puts its rules, now with the new one, into the rule set.
    plugin.disable();
    plugin.enable();
    return r.ruleId;
  }

  // The plug-in refers to the library and the rule set, so it is declared after both and destroyed
  // before them.
  TestPluginLibrary library;
  MIQRuleSet ruleSet;
  TestLoadedPlugin plugin{kPluginId, &ruleSet, library};
};

TEST_F(PluginMEG, GeneratorAnswersThroughTheInterface) {
  registered(registerGenerator, "TestGenerator", "hello", "host *.test & method post");
  Stream request("POST http://www.test/form HTTP/1.0\r\nCookie: a=1\r\nX: y\r\nCookie: b=2\r\n\r\n",
                 "name=kid");
  GeneratorRequestList chosen;
  ruleSet.getGenerators(*request.reader->docInfo(1), chosen);
  ASSERT_EQ(chosen.size(), 1u);

  Stream response;
  _GeneratorMeta meta(chosen.front()->data(), request.reader.get());
  Handles handles(request.reader.get(), response.writer.get());
  _megmeta metaHandle{&meta, &handles.status};
  EXPECT_EQ(chosen.front()->run(&handles.input, &handles.output, &metaHandle), 0);
  EXPECT_STREQ(response.reader->docInfo(1)->header(),
               "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
  // In order: the rule's data text, the method in lower case, the URL, both cookies as "a=1;b=2;",
  // and the request body.
  EXPECT_EQ(response.rest(), "hello post http://www.test/form a=1;b=2; name=kid");
}

TEST_F(PluginMEG, RejectingGeneratorLeavesTheResponseOpen) {
  registered(registerGenerator, "TestGenerator", "reject", "");
  Stream request("GET http://www.test/ HTTP/1.0\r\n\r\n", "");
  GeneratorRequestList chosen;
  ruleSet.getGenerators(*request.reader->docInfo(1), chosen);
  ASSERT_EQ(chosen.size(), 1u);
  Stream response;
  _GeneratorMeta meta(chosen.front()->data(), request.reader.get());
  Handles handles(request.reader.get(), response.writer.get());
  _megmeta metaHandle{&meta, &handles.status};
  // Result 1 says the generator did not answer, and the response must then still be open.
  EXPECT_EQ(chosen.front()->run(&handles.input, &handles.output, &metaHandle), 1);
  EXPECT_EQ(response.writer->isClosed(), 0);
  // An aborted request aborts the response whatever the generator did.
  request.writer->setAbort();
  // The same handles are run again. The result is 1 as before, so it is the aborted response that
  // shows the difference.
  EXPECT_EQ(chosen.front()->run(&handles.input, &handles.output, &metaHandle), 1);
  EXPECT_NE(response.writer->isAbort(), 0);
}

TEST_F(PluginMEG, RequestEditorRewritesTheRequest) {
  registered(registerRequestEditor, "TestRequestEditor", "kid", "path /login");
  Stream request("GET http://www.test/login HTTP/1.0\r\n\r\n", "body");
  RequestEditorRequestList ran;
  ASSERT_EQ(ruleSet.getRequestEditors(*request.reader->docInfo(1), ran), 0);
  // The new request starts as a copy of the old facts, so the editor need only change what it
  // wants: the path stays /login while the userid becomes the rule's data, "kid".
  Stream rewritten;
  *rewritten.writer->docInfo() = *request.reader->docInfo(1);
  _RequestEditorMeta meta(ran.front()->data(), request.reader.get());
  Handles handles(request.reader.get(), rewritten.writer.get());
  _megmeta metaHandle{&meta, &handles.status};
  // 7 is not among the 0 and 1 seen for the other kinds, so run() hands the MEG's own result on.
  // The output must be closed all the same.
  EXPECT_EQ(ran.front()->run(&handles.input, &handles.output, &metaHandle), 7);
  EXPECT_STREQ(rewritten.reader->docInfo(1)->userid(), "kid");
  EXPECT_STREQ(rewritten.reader->docInfo(1)->path(), "/login");
  EXPECT_EQ(rewritten.rest(), "body");
  EXPECT_NE(rewritten.writer->isClosed(), 0);
}

TEST_F(PluginMEG, EditorRunsItsAttachedMonitorOnItsOutput) {
  // The monitor is registered first because the editor needs its rule id as attachment.
  unsigned long monitorId = registered(registerMonitor, "TestMonitor", "monitor data", "", 2);
  registered(registerEditor, "TestEditor", "editor data", "content-type text/*",
             static_cast<long>(monitorId));
  Stream input("GET http://www.test/ HTTP/1.0\r\n\r\n", "one\r\ntwo\r\n");
  // The editor's condition is on the content type, so the facts need a response head before the
  // rules are chosen.
  input.writer->docInfo()->setHeader("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
  MonitorEditorRequestList chosen;
  ruleSet.getEditorsAndMonitors(*input.reader->docInfo(1), chosen);
  ASSERT_EQ(chosen.editors.size(), 1u);
  const std::shared_ptr<EditorRule>& editor = chosen.editors.front();

  Stream output;
  // Nobody reads the output while the editor writes it: the editor lifts the lead limit.
  output.writer->setMaxLeadLength(2);
  // A second reader of the output, copied before the editor writes anything, so that both it and
  // output.reader see the data from the start: one serves the monitor, the other rest().
  _DataBufferRead monitorReader(*output.reader);
  _EditorMeta meta(editor->data(), input.reader.get());
  Handles handles(input.reader.get(), output.writer.get());
  _megmeta metaHandle{&meta, &handles.status};
  _databufferread monitorHandle{&monitorReader, nullptr, &handles.status};
  EXPECT_EQ(editor->run(&handles.input, &handles.output, &metaHandle, &monitorHandle, true), 0);
  // Handles clears just its own two handles, so this third one has to be cleared by hand, while
  // the reader it points to still exists.
  DataBufferRead_ClearReal(nullptr, &monitorHandle);
  EXPECT_EQ(output.rest(), "ONE\r\nTWO\r\n");
  auto monitored = library.entry<const char* (*)()>("TestPlugin_monitoredData");
  ASSERT_NE(monitored, nullptr);
  // The attached monitor gets the editor's data text.
  EXPECT_STREQ(monitored(), "editor data:ONE\r\nTWO\r\n");
}

TEST_F(PluginMEG, MonitorWatchesAStream) {
  // With attachment 0 the monitor is chosen by itself, as a front-end monitor, and needs no editor
  // to run it.
  registered(registerMonitor, "TestMonitor", "front", "", 0);
  Stream response("GET http://a/ HTTP/1.0\r\n\r\n", "12345");
  MonitorEditorRequestList chosen;
  ruleSet.getEditorsAndMonitors(*response.reader->docInfo(1), chosen);
  ASSERT_EQ(chosen.frontEndMonitors.size(), 1u);
  _MonitorMeta meta(chosen.frontEndMonitors.front()->data(), response.reader.get());
  Handles handles(response.reader.get());
  _megmeta metaHandle{&meta, &handles.status};
  EXPECT_EQ(chosen.frontEndMonitors.front()->run(&handles.input, &metaHandle), 0);
  auto bytes = library.entry<int (*)()>("TestPlugin_monitoredBytes");
  EXPECT_EQ(bytes(), 5);
}

TEST_F(PluginMEG, PeriodicThreadGoesOnAfterAnException) {
  // Builds a rule directly around a library entry, without a registration, so that the test can
  // put it into a rule set of its own.
  auto periodic = [this](const char* entry, long priority) {
    _megregistration r{};
    r.entry = entry;
    r.condition = "1";
    r.priority = priority;
    r.options = 1;
    auto rule = std::make_shared<PeriodicRule>();
    EXPECT_EQ(rule->init(&r, std::make_unique<EntryModule>(entry, library.find(entry))), 0u);
    return rule;
  };
  auto runs = library.entry<int (*)()>("TestPlugin_periodicRuns");
  ASSERT_NE(runs, nullptr);
  // The count is kept in the library and may not start at zero, so the test compares against this
  // value.
  int before = runs();
  // These semaphores are global and may carry a signal from earlier code. They are cleared first
  // so that the post below is the one the periodic thread gets.
  miqAllPluginsLoaded->clear();
  miqTerminating->clear();
  ManualClock clock(1000);
  {
    // The inner scope ends the rule set before the clock, which its thread sleeps on, is
    // destroyed.
    MIQRuleSet periodics;
    periodics.addPeriodic(periodic("TestThrowingPeriodic", 2));
    periodics.addPeriodic(periodic("TestPeriodic", 1));
    miqAllPluginsLoaded->post();
    periodics.startPeriodics();
    // From 1000, the interval 1 makes the next run due at 1001. A sleeper for that time shows the
    // thread got through its first round, exception included, and is waiting for the next;
    // TestPeriodic has then run exactly once.
    ASSERT_TRUE(clock.awaitSleeper(1001));
    EXPECT_EQ(runs(), before + 1);
    periodics.stopPeriodics();
  }
  miqAllPluginsLoaded->clear();
}

}  // namespace
