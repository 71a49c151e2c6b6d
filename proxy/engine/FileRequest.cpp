/*
 * Takes a request from a file through the engine and writes the answer to another file. The input
 * fills the request stream completely before serve() looks at it; request editors, generators,
 * then response editors and monitors follow in that order. The calling thread drains the final
 * reader into the output file. The request object has to outlive the MEGs still running for it, so
 * the entry point polls for DONE before deleting it.
 */
#include "FileRequest.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "AAutoMutex.h"
#include "DataBufferStatus.h"
#include "EngineSetting.h"
#include "HeadText.h"
#include "MEGTrace.h"
#include "MIQServer.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace {

constexpr int kResponseSizeHint = 8100;
constexpr int kPiece = 4096;
// How long MIQServerProcessOneRequest waits for the request's MEGs to end.
constexpr auto kDoneWait = std::chrono::seconds(120);
constexpr auto kDonePoll = std::chrono::milliseconds(100);

}  // namespace

FileRequest::FileRequest(const char* inputFile, const char* outputFile)
    : inputFile_(inputFile), outputFile_(outputFile) {
  writeStream()->docInfo()->setClient("localhost 127.0.0.1");
}

FileRequest::~FileRequest() = default;

void FileRequest::readRequest() {
  std::ifstream in(inputFile_.getStr(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string request = text.str();
  // The bytes after the head are the request's body.
  size_t head = HeadText::headLength(request);
  _DataBufferWrite* stream = writeStream();
  // Without a recognised end of head the whole text is taken as the head and no body is written;
  // with a head of 100 bytes in a file of 120, the last 20 become the body.
  stream->docInfo()->setRequest(head ? request.substr(0, head).c_str() : request.c_str());
  if (head && head < request.size()) {
    stream->write(request.data() + head, static_cast<int>(request.size() - head));
  }
  // Ends the request stream even when there is no body, so its readers are not left waiting for
  // more.
  stream->allDataWritten();
}

long FileRequest::process() {
  // Paired with megDone() below, so the run itself counts as one of the request's MEGs until its
  // state is PROCESSED.
  megStarted();
  readRequest();
  setState(PROCESSING);
  if (writeStream()->isAbort()) {
    MEGTrace("FileRequest::process() abort detected");
  } else {
    serve();
  }
  setState(PROCESSED);
  megDone();
  return 0;
}

void FileRequest::serve() {
  _DocumentInfo& facts = *readStream()->docInfo(1);
  if (facts.requestType() == _DocumentInfo::REQUESTTYPE_SERVER) {
    MEGTrace("FileRequest::process() Server Type request");
    std::string server = engineSetting("TCPIP", "Server");
    if (!server.empty()) {
      std::string head = facts.request();
      head = HeadText::withURL(head, "http://" + server + HeadText::firstLineWord(head, 2));
      facts.setRequest(head.c_str());
      MEGTrace("ClientRequest::process() NEW REQUEST = '%s'", head.c_str());
    }
  }
  BaseClientRequest::runRequestEditors();
  _DataBufferRead* response = nullptr;
  // The constructor hands back the matching reader through `response`.
  auto* writer = new _DataBufferWrite(&response, kResponseSizeHint);
  *writer->docInfo() = *readStream()->docInfo(1);
  runGenerators(readStream(), writer, 1);
  // Copied into a string because the trace below uses it after the response is deleted.
  std::string path = response->docInfo(1)->path();
  _DataBufferRead* final = runEditorsAndMonitors(response, nullptr);
  writeResponse(*final);
  // With nothing placed behind the generator the final reader is the response itself, which must
  // be deleted only once.
  if (final != response) delete final;
  delete response;
  MEGTrace("FileRequest::process() %s is done.", path.c_str());
}

void FileRequest::writeResponse(_DataBufferRead& response) {
  std::ofstream out(outputFile_.getStr(), std::ios::binary | std::ios::trunc);
  // The head goes out first, then the body in pieces until a read returns anything but OK.
  out << response.docInfo(1)->header();
  char piece[kPiece];
  int got = 0;
  while (response.readData(piece, kPiece, got, 0) == DataBufferStatus::OK) out.write(piece, got);
}

int MIQServerProcessOneRequest(const char* inputFile, const char* outputFile) {
  auto* request = new FileRequest(inputFile, outputFile);
  request->process();
  // The wait starts only after process() has returned, so the time taken to produce the response
  // does not count against it.
  auto deadline = std::chrono::steady_clock::now() + kDoneWait;
  while (request->state() != BaseClientRequest::DONE &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kDonePoll);
  }
  // The state is read again, so a request that ended just at the deadline is still deleted here.
  if (request->state() == BaseClientRequest::DONE) {
    delete request;
    return 0;
  }
  // MEGs still run for it: the reaper deletes it once they end.
  mtxClientRequests.lock();
  AAutoMutex unlock(&mtxClientRequests);
  // From here on the reaper may delete the request, so it must not be touched again.
  clientRequests.push_back(request);
  return 0;
}
