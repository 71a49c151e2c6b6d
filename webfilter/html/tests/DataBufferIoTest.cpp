// The filter's source and sink over the proxy's data buffers.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "HtmlTagFilter.h"
#include "InputBufDataBuffer.h"
#include "ManualClock.h"
#include "OutputBufDataBuffer.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"

namespace {

std::string ReadAll(_DataBufferRead& reader) {
  std::string text;
  char buf[100];
  int got = 0;
  while (reader.readData(buf, sizeof buf, got, 0) == 0) text.append(buf, got);
  return text;
}

std::string ReadAll(InputBuf& input) {
  std::string text;
  // The result stays an int until it has been compared, because a byte narrowed to char first
  // might equal the end mark.
  for (int c; (c = input.getChar()) != InputBuf::kEndOfInput;) text += static_cast<char>(c);
  return text;
}

TEST(DataBufferIoTest, APageFlowsFromBufferThroughTheFilterToBuffer) {
  std::string page;
  // The 300 paragraphs make 7990 bytes, well over the 2048 given to the buffer. The 0xff byte must
  // not pass for the end of the input.
  for (int i = 0; i < 300; ++i) page += "<p onclick=x>\xff text " + std::to_string(i) + "</p>";
  _DataBufferRead* pageReader = nullptr;
  _DataBufferWrite pageWriter(&pageReader, 2048);
  pageWriter.write(page.data(), static_cast<int>(page.size()));
  pageWriter.allDataWritten();

  _DataBufferRead* resultReader = nullptr;
  auto* resultWriter = new _DataBufferWrite(&resultReader, 2048);
  {
    InputBufDataBuffer input;
    // Opening by name fails for this input; it gets its data from attach(), which still works
    // afterwards.
    EXPECT_FALSE(input.open("page.htm"));
    ASSERT_TRUE(input.attach(*pageReader));
    // The filtered page is 4990 bytes: four blocks of 1024 and 894 bytes left for the destructor.
    // The writer must therefore outlive this object, and is deleted only after the scope ends.
    OutputBufDataBuffer output(1024);
    output.attach(*resultWriter);
    HtmlTagFilter filter;
    filter.setStripEvents(true);
    filter.filter(input, output);
    // The output flushes its last block when it goes.
  }
  delete resultWriter;

  std::string expected;
  for (int i = 0; i < 300; ++i) expected += "<p>\xff text " + std::to_string(i) + "</p>";
  EXPECT_EQ(ReadAll(*resultReader), expected);
  delete resultReader;
  delete pageReader;
}

TEST(DataBufferIoTest, OutputGoesOutInBlocksAndOnFlush) {
  _DataBufferRead* reader = nullptr;
  _DataBufferWrite writer(&reader, 2048);
  OutputBufDataBuffer output(4);
  output.attach(writer);
  output.putString("abcdef");
  // Four of the six bytes have gone out as one block, counted as 1; "ef" waits for the flush.
  EXPECT_EQ(reader->available(), 1);
  char buf[16];
  int got = 0;
  reader->readData(buf, sizeof buf, got, 0);
  EXPECT_EQ(std::string(buf, got), "abcd");
  output.flush();
  reader->readData(buf, sizeof buf, got, 0);
  EXPECT_EQ(std::string(buf, got), "ef");
  delete reader;
}

TEST(DataBufferIoTest, AReadThatTimesOutIsReadAgain) {
  ManualClock clock(1000);
  _DataBufferRead* reader = nullptr;
  _DataBufferWrite writer(&reader, 2048);
  writer.setTimeout(5);
  writer.write("abc", 3);

  InputBufDataBuffer input;
  input.attach(*reader);
  std::string text;
  std::thread filterThread([&] { text = ReadAll(input); });
  // The input waits for more, its read times out, and it waits again.
  ASSERT_TRUE(clock.awaitSleeper(1005));
  // The clock moves only once the reader sleeps until 1000 + 5. Moved earlier, the read could
  // start at 1005 and not time out here.
  clock.advance(5);
  // A second sleep, until 1005 + 5, shows that the timeout was not taken for the end.
  ASSERT_TRUE(clock.awaitSleeper(1010));
  writer.write("def", 3);
  writer.allDataWritten();
  // The thread writes text, so it must finish before the comparison.
  filterThread.join();
  EXPECT_EQ(text, "abcdef");
  delete reader;
}

TEST(DataBufferIoTest, AnAbortEndsTheInput) {
  _DataBufferRead* reader = nullptr;
  _DataBufferWrite writer(&reader, 2048);
  writer.write("abc", 3);
  writer.setAbort();
  InputBufDataBuffer input;
  input.attach(*reader);
  // Data written before the abort still arrives.
  EXPECT_EQ(ReadAll(input), "abc");
  // A closed input reads nothing.
  input.close();
  input.attach(*reader);
  input.close();
  EXPECT_EQ(input.getChar(), InputBuf::kEndOfInput);
  delete reader;
}

}  // namespace
