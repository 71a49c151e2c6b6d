/*
 * Puts a complete request into a memory buffer, copies its facts to a response and runs the
 * generator on the calling thread. One entry point calls the generator class and drains the
 * response buffer afterwards; the other goes through the handle-based handler and writes straight
 * to a socket.
 */
#include "GeneratorHarness.h"

#include "DataBufferReadFunctions.h"
#include "DataBufferStatus.h"
#include "DataBufferWriteFunctions.h"
#include "MIQHTTPGenerator.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DataSocketWrite.h"
#include "_DocumentInfo.h"

namespace {

// A request stream holding the head and the whole body.
class RequestStream {
 public:
  // The head goes into the document facts and only the body into the data. allDataWritten marks
  // the end, so a reader meets the end of the body instead of waiting for more.
  RequestStream(const std::string& head, const std::string& body) : writer_(&first_, 0) {
    writer_.docInfo()->setRequest(head.c_str());
    if (!body.empty()) writer_.write(body.data(), static_cast<int>(body.size()));
    writer_.allDataWritten();
  }
  // The stream owns the reader that the writer's constructor stored in first_.
  ~RequestStream() { delete first_; }

  _DataBufferRead* reader() { return first_; }
  _DocumentInfo* docInfo() { return writer_.docInfo(); }

 private:
  _DataBufferRead* first_ = nullptr;
  _DataBufferWrite writer_;
};

}  // namespace

GeneratorAnswer RunHttpGenerator(const std::string& head, const std::string& body) {
  RequestStream request(head, body);
  _DataBufferRead* first = nullptr;
  _DataBufferWrite response(&first, 0);
  // Must follow the writer's construction, which is what fills first.
  std::unique_ptr<_DataBufferRead> answer(first);
  *response.docInfo() = *request.docInfo();
  MIQHTTPGenerator(request.reader(), &response).generate();

  GeneratorAnswer result;
  result.head = answer->docInfo(1)->header();
  char piece[4096];
  int got = 0;
  int status;
  // Any status but OK ends the loop, and the last one tells an aborted answer from one that simply
  // ended.
  while ((status = answer->readData(piece, sizeof piece, got, 0)) == DataBufferStatus::OK) {
    result.body.append(piece, static_cast<size_t>(got));
  }
  result.aborted = status == DataBufferStatus::ABORT;
  return result;
}

void ServeHttp(MIQSocket& browser, const std::string& head, const std::string& body) {
  RequestStream request(head, body);
  _DataSocketWrite response(&browser);
  *response.docInfo() = *request.docInfo();
  // The handles wrap objects that live on this stack frame, so they may not be used after the
  // function returns.
  _databufferread* requestHandle = DataBufferRead_CreateInternal(request.reader());
  _databufferwrite* responseHandle = DataBufferWrite_CreateInternal(&response);
  DefaultHTTPProtocolHandler(requestHandle, responseHandle, nullptr);
  // The objects stay with their owners here; only the handles go.
  DataBufferRead_ClearReal(nullptr, requestHandle);
  DataBufferRead_Destroy(nullptr, requestHandle);
  DataBufferWrite_ClearReal(nullptr, responseHandle);
  DataBufferWrite_Destroy(nullptr, responseHandle);
}
