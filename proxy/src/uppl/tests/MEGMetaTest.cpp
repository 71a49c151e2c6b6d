/*
 * Checks the objects that carry a rule's text and, for most kinds, the stream it applies to. The
 * fixture supplies a connected writer and reader: the metas look at the reader, and the tests
 * drive its state through the writer. Waiting on a stream is tested with a second thread, and
 * results without a stream are checked separately.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "AThreadId.h"
#include "MEGMetaKind.h"
#include "ThreadTestSupport.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"

namespace {

class MEGMetaTest : public testing::Test {
 protected:
  MEGMetaTest()
      : writer_(std::make_unique<_DataBufferWrite>(&readerRaw_, 8100)), reader_(readerRaw_) {}

  // The order of these members matters. Creating the writer fills in the raw pointer, and the
  // reader's owner then takes it over; with another order it would take a null pointer, or the
  // pointer would be reset.
  _DataBufferRead* readerRaw_ = nullptr;
  std::unique_ptr<_DataBufferWrite> writer_;
  std::unique_ptr<_DataBufferRead> reader_;
};

TEST_F(MEGMetaTest, EachKindTellsItsType) {
  std::unique_ptr<_MEGMeta> metas[] = {
      std::make_unique<_RequestEditorMeta>("a", reader_.get()),
      std::make_unique<_GeneratorMeta>("b", reader_.get()),
      std::make_unique<_EditorMeta>("c", reader_.get()),
      std::make_unique<_MonitorMeta>("d", reader_.get()),
      std::make_unique<_PeriodicMeta>("e"),
  };
  // Listed in the same order as the objects above, so index i checks the object, the constant's
  // value and the rule text a to e together.
  const int types[] = {_MEGMeta::REQUESTEDITOR_META, _MEGMeta::GENERATOR_META,
                       _MEGMeta::EDITOR_META, _MEGMeta::MONITOR_META, _MEGMeta::PERIODIC_META};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(metas[i]->type(), i);
    EXPECT_EQ(types[i], i);
    EXPECT_EQ(std::string(metas[i]->ruleData()), std::string(1, static_cast<char>('a' + i)));
  }
  EXPECT_EQ(_GeneratorMeta().type(), 1);
  EXPECT_EQ(_GeneratorMeta().ruleData(), nullptr);
}

TEST_F(MEGMetaTest, APeriodicCallHasNoStream) {
  _PeriodicMeta periodic("every minute");
  // With no stream to wait for, both calls return -1 at once instead of blocking.
  EXPECT_EQ(periodic.ready(), -1);
  EXPECT_EQ(periodic.isReady(), -1);
}

TEST_F(MEGMetaTest, ReadyWaitsForTheStreamsHead) {
  _EditorMeta editor(nullptr, reader_.get());
  EXPECT_EQ(editor.ruleData(), nullptr);
  EXPECT_EQ(editor.isReady(), 0);
  std::atomic<uint32_t> waiterId{0};
  int ready = 0;
  std::thread waiter([&] {
    // The id is published before the call that blocks, so the main thread knows which thread to
    // watch.
    waiterId = AThreadId::current().systemId();
    ready = editor.ready();
  });
  waitUntil([&] { return waiterId != 0; });
  // Setting the head ready before the waiter blocks would let the test pass without any waiting.
  // Joining the thread below also makes it safe to read the plain int it wrote.
  waitUntilBlocked(waiterId);
  writer_->setReady();
  waiter.join();
  EXPECT_EQ(ready, 1);
  EXPECT_NE(editor.isReady(), 0);
}

TEST_F(MEGMetaTest, AStreamThatEndedIsReady) {
  // No head was ever set ready here; the end of the data alone must release a waiting caller.
  writer_->allDataWritten();
  _MonitorMeta monitor("log", reader_.get());
  EXPECT_EQ(monitor.ready(), 1);
}

TEST_F(MEGMetaTest, InitializeKeepsItsOwnCopyAndReplacesAnEarlierOne) {
  std::string text = "host www.example.com";
  _GeneratorMeta generator(text.c_str(), reader_.get());
  // Changing the caller's text afterwards shows that the meta does not merely keep the pointer.
  text[0] = 'X';
  EXPECT_STREQ(generator.ruleData(), "host www.example.com");
  // The earlier copy is freed (the leak checker of the sanitizer build watches this).
  generator.initialize("second", nullptr);
  EXPECT_STREQ(generator.ruleData(), "second");
  // Initializing replaces the stream as well as the text, so the null reader leaves nothing to
  // wait for.
  EXPECT_EQ(generator.ready(), -1);
  generator.initialize(nullptr, reader_.get());
  EXPECT_EQ(generator.ruleData(), nullptr);
}

}  // namespace
