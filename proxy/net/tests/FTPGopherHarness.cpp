/*
 * Feeds a request head through a request buffer into a protocol entry and collects the answer
 * twice: from the response buffer's reader and from the browser's end of a loopback connection.
 * Both collections run until their stream ends, so RunProtocolEntry destroys the response writer
 * before it drains either. The readers have owners of their own and outlive that writer.
 */
#include "FTPGopherHarness.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "DataBufferReadFunctions.h"
#include "DataBufferStatus.h"
#include "DataBufferWriteFunctions.h"
#include "Inet_stream_socket.h"
#include "_DataBufferRead.h"
#include "_DataBufferSocketWrite.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace {

// The browser's end of a loopback connection, collecting what arrives until the proxy closes.
class Browser {
 public:
  // One thread can connect and then accept, because the system completes the connection in the
  // listen backlog. The port is the system's choice, so it is asked for after the bind.
  Browser() {
    listener_.bind(Sockaddr_in(in_addr{htonl(INADDR_LOOPBACK)}, 0));
    listener_.listen(1);
    Sockaddr_in bound;
    listener_.getsockname(bound);
    browser_ = std::make_unique<Inet_stream_socket>("127.0.0.1", bound.port(), 0);
    proxySide_.reset(listener_.accept());
    // Reads while the entry is still writing; otherwise a large answer could fill the socket
    // buffers and block the writer for good. browser_ must be set before the thread starts.
    collector_ = std::thread([this] {
      char piece[8192];
      for (int got; (got = browser_->read(piece, sizeof piece)) > 0;) received_.append(piece, got);
    });
  }
  ~Browser() {
    // Destroying a thread that is still joinable would terminate the process. After received()
    // there is nothing left to join.
    if (collector_.joinable()) collector_.join();
  }

  Inet_stream_socket* proxySide() { return proxySide_.get(); }
  // Everything received, once the proxy's end is closed.
  std::string received() {
    // The join also makes received_ readable without a lock. It works once per object, since
    // joining a second time throws.
    collector_.join();
    return received_;
  }

 private:
  Inet_stream_socket listener_;
  std::unique_ptr<Inet_stream_socket> browser_;
  std::unique_ptr<Inet_stream_socket> proxySide_;
  std::thread collector_;
  std::string received_;
};

}  // namespace

EntryAnswer RunProtocolEntry(MEGGeneratorEntry entry, const std::string& requestHead) {
  Browser browser;
  _DataBufferRead* requestReader = nullptr;
  _DataBufferWrite request(&requestReader, 0);
  std::unique_ptr<_DataBufferRead> requestOwner(requestReader);
  request.docInfo()->setRequest(requestHead.c_str());
  // The request has no body, so it is complete before the entry runs and a reader of it finds its
  // end.
  request.allDataWritten();

  _DataBufferRead* answerReader = nullptr;
  auto response = std::make_unique<_DataBufferSocketWrite>(browser.proxySide(), &answerReader, 0);
  std::unique_ptr<_DataBufferRead> answer(answerReader);
  *response->docInfo() = *request.docInfo();

  _databufferread* requestHandle = DataBufferRead_CreateInternal(requestReader);
  _databufferwrite* responseHandle = DataBufferWrite_CreateInternal(response.get());
  // A failed expectation does not leave the function, so the handles below are still released.
  EXPECT_EQ(entry(requestHandle, responseHandle, nullptr), 0);
  // The objects stay with their owners here; only the handles go.
  DataBufferRead_ClearReal(nullptr, requestHandle);
  DataBufferRead_Destroy(nullptr, requestHandle);
  DataBufferWrite_ClearReal(nullptr, responseHandle);
  DataBufferWrite_Destroy(nullptr, responseHandle);
  // The engine marks the response complete whatever the generator did and deletes the writer,
  // which ends the stream for its readers.
  response.reset();

  EntryAnswer result;
  result.head = answer->docInfo(1)->header();
  char piece[8192];
  int got = 0;
  int status;
  // Any status but OK ends the loop; only ABORT marks the answer as cut off.
  while ((status = answer->readData(piece, sizeof piece, got, 0)) == DataBufferStatus::OK) {
    result.body.append(piece, static_cast<size_t>(got));
  }
  result.aborted = status == DataBufferStatus::ABORT;
  result.browser = browser.received();
  return result;
}

std::string ProxyRequest(const std::string& url) {
  return "GET " + url + " HTTP/1.0\r\nUser-Agent: test\r\n\r\n";
}
