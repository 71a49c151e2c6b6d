#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DataBufferStatus.h"
#include "Inet_stream_socket.h"
#include "_DataBufferRead.h"
#include "_DataBufferSocketWrite.h"
#include "_DataSocketWrite.h"
#include "_DocumentInfo.h"

using namespace DataBufferStatus;

namespace {

const char* const kHead = "HTTP/1.0 200 OK\r\nContent-type: text/html\r\n\r\n";

// A browser on loopback: the proxy's end of the connection and a thread that collects what
// arrives at the browser's end until the proxy closes it.
class Browser {
 public:
  explicit Browser(Inet_stream_socket& listener) {
    Sockaddr_in bound;
    listener.getsockname(bound);
    browser_ = std::make_unique<Inet_stream_socket>("127.0.0.1", bound.port(), 0);
    proxySide_.reset(listener.accept());
    collector_ = std::thread([this] {
      char buf[8192];
      int n;
      while ((n = browser_->read(buf, sizeof buf)) > 0) received_.append(buf, n);
    });
  }
  ~Browser() {
    if (collector_.joinable()) collector_.join();
  }

  Inet_stream_socket* proxySide() { return proxySide_.get(); }
  // Everything the browser got, once the proxy's end is closed.
  std::string received() {
    collector_.join();
    return received_;
  }

 private:
  std::unique_ptr<Inet_stream_socket> browser_;
  std::unique_ptr<Inet_stream_socket> proxySide_;
  std::thread collector_;
  std::string received_;
};

class SocketWriterTest : public testing::Test {
 protected:
  SocketWriterTest() {
    listener_.bind(Sockaddr_in(in_addr{htonl(INADDR_LOOPBACK)}, 0));
    listener_.listen(4);
  }

  static std::string pattern(size_t n) {
    std::string text(n, ' ');
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('A' + i % 57);
    return text;
  }
  static int write(_DataBufferWrite& writer, const std::string& text) {
    return writer.write(text.data(), static_cast<int>(text.size()));
  }
  // Makes every later send on the socket fail.
  static void breakSends(Inet_stream_socket* socket) { ::shutdown(socket->descriptor(), SHUT_WR); }

  Inet_stream_socket listener_;
};

TEST_F(SocketWriterTest, TheDirectWriterSendsTheHeadThenEveryByte) {
  Browser browser(listener_);
  _DataSocketWrite writer(browser.proxySide());
  writer.docInfo()->setHeader(kHead);
  // Far more than the socket takes at once: every byte is sent, and the result is a status.
  std::string body = pattern(3 * 1000 * 1000);
  EXPECT_EQ(write(writer, body), OK);
  EXPECT_EQ(write(writer, "tail"), OK);
  EXPECT_EQ(writer.isClosed(), 0);
  writer.allDataWritten();
  EXPECT_EQ(writer.isClosed(), 1);
  EXPECT_EQ(write(writer, "late"), EOD);
  EXPECT_TRUE(browser.received() == kHead + body + "tail");
}

TEST_F(SocketWriterTest, TheDirectWriterSendsTheHeadEvenWithoutData) {
  Browser browser(listener_);
  {
    _DataSocketWrite writer(browser.proxySide());
    writer.docInfo()->setHeader(kHead);
    EXPECT_EQ(writer.setReady(), 1);
    writer.setMaxLeadLength(1);
    writer.setTimeout(1);
  }
  EXPECT_EQ(browser.received(), kHead);
}

TEST_F(SocketWriterTest, TheDirectWriterStopsOnceItsLimitIsSent) {
  Browser browser(listener_);
  _DataSocketWrite writer(browser.proxySide());
  writer.setByteLimit(5);
  EXPECT_EQ(write(writer, "abc"), OK);
  EXPECT_EQ(write(writer, "def"), OK);
  EXPECT_EQ(write(writer, "g"), ABORT);
  EXPECT_EQ(writer.isAbort(), 1);
  writer.allDataWritten();
  EXPECT_EQ(browser.received(), "abcdef");
}

TEST_F(SocketWriterTest, TheDirectWriterAbortsWhenTheSocketFails) {
  Browser browser(listener_);
  _DataSocketWrite writer(browser.proxySide());
  breakSends(browser.proxySide());
  EXPECT_EQ(write(writer, "lost"), ABORT);
  EXPECT_EQ(write(writer, "lost"), ABORT);
  EXPECT_EQ(writer.isAbort(), 1);

  // A socket that is closed already raises inside; the writer reports an abort.
  Browser second(listener_);
  second.proxySide()->close();
  _DataSocketWrite late(second.proxySide());
  EXPECT_EQ(write(late, "x"), ABORT);
  late.setAbort();
  EXPECT_EQ(late.isAbort(), 1);
}

TEST_F(SocketWriterTest, TheTeeWriterSendsAndKeepsTheData) {
  Browser browser(listener_);
  _DataBufferRead* readerRaw = nullptr;
  auto tee = std::make_unique<_DataBufferSocketWrite>(browser.proxySide(), &readerRaw, 8100);
  std::unique_ptr<_DataBufferRead> reader(readerRaw);
  tee->docInfo()->setHeader(kHead);
  std::string body = pattern(200 * 1000);
  EXPECT_EQ(write(*tee, body), OK);
  EXPECT_EQ(tee->writeLine("last", 4), OK);
  tee->allDataWritten();
  EXPECT_TRUE(browser.received() == kHead + body + "last\r\n");

  std::string kept;
  std::vector<char> buf(10000);
  int got = 0;
  while (reader->available()) {
    ASSERT_EQ(reader->readData(buf.data(), 10000, got, 0), OK);
    kept.append(buf.data(), got);
  }
  EXPECT_TRUE(kept == body + "last\r\n");
  // The readers see the end of the data once the tee writer is gone.
  EXPECT_EQ(reader->isClosed(), 0);
  tee.reset();
  EXPECT_EQ(reader->readData(buf.data(), 10, got, 0), EOD);
}

TEST_F(SocketWriterTest, TheTeeWriterKeepsBufferingAfterTheSocketFailed) {
  Browser browser(listener_);
  Browser other(listener_);
  _DataBufferRead* readerRaw = nullptr;
  std::string kept;
  {
    _DataBufferSocketWrite tee(browser.proxySide(), &readerRaw, 8100);
    std::unique_ptr<_DataBufferRead> reader(readerRaw);
    breakSends(browser.proxySide());
    EXPECT_EQ(write(tee, "one "), OK);
    // The descriptor number now leads to another connection: a writer that went on sending to
    // its failed socket would reach that one. Closing it at the end ends that connection.
    ASSERT_EQ(::dup2(other.proxySide()->descriptor(), browser.proxySide()->descriptor()),
              browser.proxySide()->descriptor());
    EXPECT_EQ(write(tee, "two"), OK);
    char buf[16];
    int got = 0;
    ASSERT_EQ(reader->readData(buf, sizeof buf, got, 0), OK);
    kept.assign(buf, got);
  }
  EXPECT_EQ(kept, "one two");
  EXPECT_EQ(other.received(), "");
}

TEST_F(SocketWriterTest, TheTeeWriterRefusesPastTheBuffersLimitBeforeSending) {
  Browser browser(listener_);
  _DataBufferRead* readerRaw = nullptr;
  _DataBufferSocketWrite tee(browser.proxySide(), &readerRaw, 8100);
  std::unique_ptr<_DataBufferRead> reader(readerRaw);
  tee.setByteLimit(4);
  EXPECT_EQ(write(tee, "abcd"), OK);
  EXPECT_EQ(write(tee, "e"), OK);
  EXPECT_EQ(write(tee, "f"), ABORT);
  EXPECT_EQ(tee.isAbort(), 1);
  tee.allDataWritten();
  EXPECT_EQ(browser.received(), "abcde");
}

}  // namespace
