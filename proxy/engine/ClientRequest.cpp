/*
 * Carries one browser request from its buffered head to the answer on the same socket. process
 * calls serve, which fills the request stream, runs the request editors and then the generators,
 * and passes the response through editors and monitors to the browser. A CONNECT request branches
 * off in readFromBrowser and runs the same stages before it may become a tunnel. Other threads can
 * call checkForAbort and abort meanwhile, so these and the destructor touch the socket under
 * lock(). Either process or abandon ends in endProcessing.
 */
#include "ClientRequest.h"

#include <iostream>

#include "AAutoMutex.h"
#include "AsciiLower.h"
#include "BrowserWrite.h"
#include "DefaultGenerators.h"
#include "EngineSetting.h"
#include "HeadText.h"
#include "MEGTrace.h"
#include "MIQSocket.h"
#include "RequestHead.h"
#include "ResponseStart.h"
#include "SocketError.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DataSocketWrite.h"
#include "_DocumentInfo.h"

namespace {

constexpr int kResponseSizeHint = 8100;
constexpr int kPiece = 1023;
constexpr int kBodyWaitSeconds = 6;

}  // namespace

// The client is recorded in the request's facts here, before process starts.
ClientRequest::ClientRequest(std::unique_ptr<MIQSocket> socket, std::string head, std::string rest,
                             ConnectionSlot slot)
    : socket_(std::move(socket)),
      head_(std::move(head)),
      rest_(std::move(rest)),
      slot_(std::move(slot)) {
  LiteString client;
  socket_->client(client);
  MEGTrace("id=%s ClientRequest::c-tor() Request for %s started", getReqIdString().getStr(),
           client.getStr());
  writeStream()->docInfo()->setClient(client.getStr());
}

// A SocketError from close is swallowed because an exception leaving a destructor would terminate
// the program. The isOpen test skips a socket that was closed earlier.
ClientRequest::~ClientRequest() {
  lock().lock();
  AAutoMutex unlock(&lock());
  try {
    if (socket_->isOpen()) socket_->close();
  } catch (const SocketError&) {
  }
  socket_.reset();
}

// Returns 0 without touching anything when the request is done or its socket is gone or closed.
// The state and the stream are reached through their Locked accessors because lock() is already
// held here.
int ClientRequest::checkForAbort() {
  lock().lock();
  AAutoMutex unlock(&lock());
  // A socket closed already was closed by the writer that sent the whole response.
  if (stateLocked() == DONE || !socket_ || !socket_->isOpen() ||
      socket_->hasPeerClosedSocket() > 0) {
    return 0;
  }
  MEGTrace("id=%s ClientRequest::checkForAbort() Browser socket Aborted!",
           getReqIdString().getStr());
  // The stream is marked aborted before the connection goes down, so a worker woken by the
  // shutdown finds the mark already set.
  readStreamLocked()->setAbort();
  socket_->shutdownConnection();
  return 1;
}

// Takes the number of bytes still missing, which is zero or negative when the head's trailing
// bytes already held the whole body; then nothing is read. Each round waits up to kBodyWaitSeconds
// for data. A wait that yields none, or a read of 0, just ends the body, while a negative read
// aborts the stream as well.
void ClientRequest::readBody(long length) {
  _DataBufferWrite* stream = writeStream();
  char piece[kPiece];
  long have = 0;
  while (have < length) {
    if (socket_->dataAvailable(kBodyWaitSeconds) != 1) break;
    int got = socket_->read(piece, kPiece);
    if (got < 0) stream->setAbort();
    if (got <= 0) break;
    stream->write(piece, got);
    have += got;
  }
}

// Moves head_ and rest_ out, so it can run only once per request. Result 1 means the request was
// fully dealt with here, by a tunnel, a plug-in's answer or a refusal, and serve must stop.
int ClientRequest::readFromBrowser() {
  _DataBufferWrite* stream = writeStream();
  std::string head = std::move(head_);
  std::string rest = std::move(rest_);
  _DocumentInfo& facts = *stream->docInfo();
  facts.setRequest(head.c_str());
  MEGTrace("id=%s ClientRequest::readFromBrowser() REQUEST = '%s'", getReqIdString().getStr(),
           head.c_str());
  // The head is in RequestHead's form, so the facts read its words as RequestHead did.
  if (RequestHead::isConnect(facts.method())) {
    MEGTrace("id=%s ClientRequest::readFromBrowser() Received an HTTPS request.",
             getReqIdString().getStr());
    // handleConnect ends the request stream itself, so nothing may be written to it after this
    // call.
    handleConnect(head, facts.URL());
    return 1;
  }
  if (!rest.empty()) stream->write(rest.data(), static_cast<int>(rest.size()));
  bool hasLength = false;
  long length = std::atol(HeadText::headerValue(head, "content-length", hasLength).c_str());
  bool chunked = false;
  std::string encoding = asciiLower(HeadText::headerValue(head, "transfer-encoding", chunked));
  // A chunked body without a Content-Length has no size that readBody could count down, so it is
  // answered with 411. When a length is present it is used.
  if (!hasLength && chunked && encoding.find("chunked") != std::string::npos) {
    refuse("HTTP/1.0 411 Length Required\r\nContent-Length: 0\r\n\r\n");
    return 1;
  }
  // The bytes that came with the head count towards the length: with a length of 5000 and 1200
  // bytes in rest, 3800 are still to be read.
  readBody(length - static_cast<long>(rest.size()));
  stream->docInfo()->setRequest(HeadText::withoutConnectionLine(head).c_str());
  stream->allDataWritten();
  return 0;
}

// Ends the request stream first, so its readers do not wait for more, then answers on the socket.
// No body is written; allDataWritten alone makes BrowserWrite prepare the head.
void ClientRequest::refuse(const char* head) {
  _DataBufferWrite* stream = writeStream();
  stream->setAbort();
  stream->allDataWritten();
  BrowserWrite<_DataSocketWrite> out(socket_.get());
  out.docInfo()->setHeader(head);
  out.allDataWritten();
}

// Catches everything so that endProcessing is reached on failure too; otherwise the slot would
// stay counted and the request would never become PROCESSED. The stream is aborted and then
// completed, in that order, so that a reader sees the abort once the data ends.
long ClientRequest::process(void*) {
  megStarted();
  try {
    serve();
  } catch (...) {
    // A socket error, or a tunnel whose target could not be reached: the request ends.
    writeStream()->setAbort();
    writeStream()->allDataWritten();
  }
  endProcessing();
  return 0;
}

// Goes through the same start and end steps as process, so the slot is given back here as well.
void ClientRequest::abandon() {
  megStarted();
  endProcessing();
}

// megDone comes last, and neither caller touches a member after it. Releasing the slot clears it,
// so its destructor does not count the connection down a second time.
void ClientRequest::endProcessing() {
  slot_.release();
  setState(PROCESSED);
  megDone();
}

// The base class marks the abort before the shutdown wakes a thread that is blocked on the socket.
void ClientRequest::abort() {
  BaseClientRequest::abort();
  lock().lock();
  AAutoMutex unlock(&lock());
  if (socket_) socket_->shutdownConnection();
}

// The state becomes PROCESSING only once the body is in; the CONNECT path sets it itself in
// handleConnect.
void ClientRequest::serve() {
  if (readFromBrowser() == 1) return;
  setState(PROCESSING);
  if (writeStream()->isAbort()) {
    MEGTrace("id=%s ClientRequest::process() abort detected", getReqIdString().getStr());
    return;
  }
  _DocumentInfo& facts = *readStream()->docInfo(1);
  if (facts.requestType() == _DocumentInfo::REQUESTTYPE_SERVER) {
    MEGTrace("id=%s ClientRequest::process() Server Type request", getReqIdString().getStr());
    std::string server = engineSetting("TCPIP", "Server");
    if (!server.empty()) {
      std::string head = facts.request();
      std::string url = "http://" + server + facts.URL();
      head = HeadText::withURL(head, url);
      facts.setRequest(head.c_str());
      MEGTrace("id=%s ClientRequest::process() NEW REQUEST = '%s'", getReqIdString().getStr(),
               head.c_str());
    }
  }
  // The editors may replace the request streams, as setupRedirect does, so respond fetches
  // readStream() again and facts must not be used after this call.
  runRequestEditors();
  respond(1);
}

void ClientRequest::handleConnect(const std::string& head, const std::string& target) {
  _DataBufferWrite* stream = writeStream();
  stream->docInfo()->setRequest(HeadText::withURL(head, "https://" + target + "/").c_str());
  stream->allDataWritten();
  setState(PROCESSING);
  runRequestEditors();
  if (respond(0)) return;
  HandleHTTPSRequest(socket_.get(), head.c_str(), target.c_str());
}

// With defaults allowed, ResponseStart calls startResponse through the lambda, which reads the
// local response by reference, so that variable must outlive the generators. Without defaults the
// response is collected first, because its code decides whether anything is sent at all.
bool ClientRequest::respond(int defaultsAllowed) {
  if (defaultsAllowed) {
    _DataBufferRead* response = nullptr;
    auto* writer = new ResponseStart(&response, [&] { return startResponse(response); });
    writer->setMaxLeadLength(kResponseLead);
    runGeneratorsHere(readStream(), writer);
    delete response;
    return true;
  }
  _DataBufferRead* response = nullptr;
  _DataBufferWrite* writer = new _DataBufferWrite(&response, kResponseSizeHint);
  writer->setMaxLeadLength(kResponseLead);
  _DataBufferRead* request = readStream();
  *writer->docInfo() = *request->docInfo(1);
  runGenerators(request, writer, defaultsAllowed);
  // Code 0 means that no generator answered. Returning false leaves the socket unused, so
  // handleConnect can still open the tunnel on it.
  if (!defaultsAllowed && response->docInfo(1)->responseCode() == 0) {
    delete response;
    return false;
  }
  sendResponse(response);
  return true;
}

// Takes over response and deletes it. The path is copied at the start because the trace at the end
// runs after that deletion.
void ClientRequest::sendResponse(_DataBufferRead* response) {
  std::string path = response->docInfo(1)->path();
  _DataBufferRead* final = runEditorsAndMonitors(response, socket_.get());
  // The same pointer coming back means that no editor took the response, so it is sent from here.
  // A different reader is a separate object and is deleted on its own; the comparison also
  // prevents deleting response twice.
  if (final == response) {
    BrowserWrite<_DataSocketWrite> out(socket_.get());
    *out.docInfo() = *final->docInfo(1);
    out.writeRemaining(*final);
  } else {
    delete final;
  }
  delete response;
  MEGTrace("id=%s ClientRequest::process() %s is done.", getReqIdString().getStr(), path.c_str());
}

// Unlike sendResponse it leaves response alive, since respond deletes it after the generators
// return. The result is null when an editor took the response over.
std::unique_ptr<_DataBufferWrite> ClientRequest::startResponse(_DataBufferRead* response) {
  _DataBufferRead* final = runEditorsAndMonitors(response, socket_.get());
  std::unique_ptr<_DataBufferWrite> browser;
  if (final == response) {
    browser = std::make_unique<BrowserWrite<_DataSocketWrite>>(socket_.get());
    *browser->docInfo() = *response->docInfo(1);
  } else {
    delete final;
  }
  // Editors and monitors read copies of their own; this reader would only hold bytes back.
  response->doneReading();
  return browser;
}

// While HasSeenSetup is empty, only the redirect runs and the base class's editors are skipped.
int ClientRequest::runRequestEditors() {
  if (engineSetting("MIQ", "HasSeenSetup").empty()) {
    setupRedirect();
    return 0;
  }
  return BaseClientRequest::runRequestEditors();
}

void ClientRequest::setupRedirect() {
  _DataBufferRead* in = readStream();
  _DocumentInfo& facts = *in->docInfo(1);
  std::string head = facts.request();
  std::string url = facts.URL();
  // Everything up to the second blank becomes the setup page's request line start.
  size_t second =
      head.find(' ', head.find(' ') == std::string::npos ? head.size() : head.find(' ') + 1);
  head.erase(0, second == std::string::npos ? head.size() : second);
  head.insert(0, "GET http://_miq/setup?" + url);
  _DataBufferRead* nextReader = nullptr;
  _DataBufferWrite* out = copyStream(*in, nextReader);
  out->docInfo()->setRequest(head.c_str());
  // The rest of the old stream is copied before replaceStreams puts the new pair in its place.
  out->writeRemaining(*in);
  replaceStreams(out, nextReader);
}
