/*
 * Carries a request from its first stream to its finished response. Request editors run in turn on
 * the calling thread, each replacing the current stream pair; generators then fill a response, and
 * editors and monitors are dispatched as tasks joined by data buffers. The tasks work apart from
 * the calling thread, so megStarted and megDone count them, and the request becomes DONE when the
 * count falls to zero after it was set to PROCESSED. The lock guards the state, the count and the
 * stream pointers, not the use of a stream once its pointer has been returned.
 */
#include "BaseClientRequest.h"

#include <string>

#include "AAutoMutex.h"
#include "ActiveMIQRules.h"
#include "BrowserWrite.h"
#include "EditorDispatch.h"
#include "EditorOutput.h"
#include "EditorRule.h"
#include "GeneratorDispatch.h"
#include "MEGMetaKind.h"
#include "MEGTrace.h"
#include "MIQRecord.h"
#include "MIQRuleSet.h"
#include "MIQSocket.h"
#include "MonitorDispatch.h"
#include "MonitorRule.h"
#include "RequestEditorRule.h"
#include "StreamHandle.h"
#include "_DataBufferRead.h"
#include "_DataBufferSocketWrite.h"
#include "_DataBufferWrite.h"
#include "_DataSocketWrite.h"
#include "_DocumentInfo.h"

long BaseClientRequest::nextRid = 0;
AMutex BaseClientRequest::ridMutex;

namespace {

constexpr int kResponseSizeHint = 8100;
constexpr int kRequestSizeHint = 2048;

// Each monitor gets its own reader copied from the stream, so `stream` stays the caller's. The
// format must take two strings, the request id and then the monitor's name.
void dispatchMonitors(BaseClientRequest* request, const MonitorRequestList& monitors,
                      _DataBufferRead& stream, const char* format) {
  for (const auto& monitor : monitors) {
    MEGTrace(format, request->getReqIdString().getStr(), monitor->name().getStr());
    MEGDispatch::dispatch(
        std::make_unique<MonitorDispatch>(request, new _DataBufferRead(stream), monitor));
  }
}

}  // namespace

BaseClientRequest::BaseClientRequest()
    : start_(std::chrono::steady_clock::now()), id_(nextReqId()) {
  write_ = new _DataBufferWrite(&read_, kResponseSizeHint);
  // The head and body are read whole before anyone reads them.
  write_->setMaxLeadLength(-1);
}

BaseClientRequest::~BaseClientRequest() {
  delete read_;
  delete write_;
}

long BaseClientRequest::nextReqId() {
  ridMutex.lock();
  AAutoMutex unlock(&ridMutex);
  // The value before the increment is the id, so two requests created at once still get different
  // ones.
  return nextRid++;
}

int BaseClientRequest::checkForAbort() {
  return 0;
}

void BaseClientRequest::abort() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  if (read_) read_->setAbort();
}

LiteString BaseClientRequest::getReqIdString() const {
  return std::to_string(id_).c_str();
}

unsigned long BaseClientRequest::state() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  return state_;
}

void BaseClientRequest::setState(State state) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  state_ = state;
}

void BaseClientRequest::megStarted() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  if (state_ == DONE) {
    EngineRecord(MIQRecord::TYPE_ERROR, 0, true,
                 "id=%s BaseClientRequest::megStarted() MEG's are starting after the Request "
                 "has finished???",
                 getReqIdString().getStr());
  }
  ++megCount_;
}

void BaseClientRequest::megDone() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  if (state_ == DONE) {
    EngineRecord(MIQRecord::TYPE_ERROR, 0, true,
                 "id=%s BaseClientRequest::megDone() MEG's are ending after the Request has "
                 "finished???",
                 getReqIdString().getStr());
  }
  // An end without a matching start is recorded and the count put back to 0; left at -1, it would
  // make the next start count as none.
  if (--megCount_ < 0) {
    EngineRecord(MIQRecord::TYPE_ERROR, 0, true,
                 "id=%s BaseClientRequest::megDone() MEG's are ending but all have been "
                 "accounted for???",
                 getReqIdString().getStr());
    megCount_ = 0;
  }
  // With two MEGs running, PROCESSED set after the first ends leaves the count at 1, and the
  // second end makes the request DONE. If both end before PROCESSED is set, this test fails and
  // DONE is not set here.
  if (state_ == PROCESSED && megCount_ == 0) {
    state_ = DONE;
    traceTimings();
  }
}

void BaseClientRequest::traceTimings() {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  auto end = std::chrono::steady_clock::now();
  auto ms = [](std::chrono::steady_clock::time_point t) {
    return std::to_string(duration_cast<milliseconds>(t.time_since_epoch()).count());
  };
  std::string elapsed = std::to_string(duration_cast<milliseconds>(end - start_).count());
  // Reads read_ directly because megDone already holds the lock that readStream() would take.
  const char* url = read_ ? read_->docInfo(0)->URL() : "*unknown*";
  EngineRecord(MIQRecord::TYPE_TIMINGS, 0, false,
               "id=%s\t%s\t%s\t%s\tBaseClientRequest::megDone() URL: %s", getReqIdString().getStr(),
               ms(start_).c_str(), ms(end).c_str(), elapsed.c_str(), url);
}

_DataBufferRead* BaseClientRequest::readStream() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  return read_;
}

_DataBufferWrite* BaseClientRequest::writeStream() {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  return write_;
}

// Pointers obtained earlier from readStream() or writeStream() dangle after this call, so nothing
// may still be using the old pair.
void BaseClientRequest::replaceStreams(_DataBufferWrite* writer, _DataBufferRead* reader) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  delete read_;
  delete write_;
  write_ = writer;
  read_ = reader;
}

_DataBufferWrite* BaseClientRequest::copyStream(_DataBufferRead& from, _DataBufferRead*& reader) {
  // The writer stores its reader through `reader`. Its lead is set as for the first stream,
  // because an editor writes its whole output before the next one starts reading.
  auto* writer = new _DataBufferWrite(&reader, kRequestSizeHint);
  writer->setMaxLeadLength(-1);
  *writer->docInfo() = *from.docInfo(1);
  return writer;
}

int BaseClientRequest::runRequestEditors() {
  RequestEditorRequestList ran;
  // The rules are asked again in each round, with the facts as the last editor left them, so one
  // editor's change can decide which comes next. `ran` carries over the rounds what was already
  // chosen; a result of 0 means that a further editor is at its front.
  for (;;) {
    MIQRuleSet* rules = ActiveMIQRules.load();
    _DataBufferRead* in = readStream();
    if (!rules || rules->getRequestEditors(*in->docInfo(1), ran) != 0) return 0;
    std::shared_ptr<RequestEditorRule> rule = ran.front();
    _DataBufferRead* nextReader = nullptr;
    _DataBufferWrite* out = copyStream(*in, nextReader);
    {
      // The inner block ends the handles before replaceStreams deletes the stream that `in` points
      // to.
      ReaderHandle input(in, false);
      WriterHandle output(out, false);
      _RequestEditorMeta descriptor(rule->data(), in);
      _miqexception status{};
      _megmeta meta{&descriptor, &status};
      rule->run(input.get(), output.get(), &meta);
    }
    replaceStreams(out, nextReader);
  }
}

namespace {

// Without active rules the list stays empty, but the chain is still built and defaultsAllowed
// passed to it. The response's facts start as a copy of the request's.
std::unique_ptr<GeneratorDispatch> generatorChain(BaseClientRequest* owner,
                                                  _DataBufferRead* request,
                                                  _DataBufferWrite* response, int defaultsAllowed) {
  GeneratorRequestList chosen;
  _DocumentInfo& facts = *request->docInfo(1);
  if (MIQRuleSet* rules = ActiveMIQRules.load()) rules->getGenerators(facts, chosen);
  *response->docInfo() = facts;
  return std::make_unique<GeneratorDispatch>(owner, request, response, std::move(chosen),
                                             defaultsAllowed);
}

}  // namespace

int BaseClientRequest::runGenerators(_DataBufferRead* request, _DataBufferWrite* response,
                                     int defaultsAllowed) {
  MEGDispatch::dispatch(generatorChain(this, request, response, defaultsAllowed));
  return 0;
}

void BaseClientRequest::runGeneratorsHere(_DataBufferRead* request, _DataBufferWrite* response) {
  generatorChain(this, request, response, 1)->run();
}

// Each editor reads the stream before it and writes a new one, which becomes `current`. With two
// editors that take the response, a socket and no monitors, the first writes to a buffer, the
// second reads that buffer and writes to the socket, and the result is null.
_DataBufferRead* BaseClientRequest::runEditorsAndMonitors(_DataBufferRead* response,
                                                          MIQSocket* socket) {
  MonitorEditorRequestList chosen;
  if (MIQRuleSet* rules = ActiveMIQRules.load()) {
    rules->getEditorsAndMonitors(*response->docInfo(1), chosen);
  }
  dispatchMonitors(this, chosen.frontEndMonitors, *response,
                   "id=%s BaseClientRequest::runEditorsAndMonitors() Dispatching initial "
                   "monitor %s");
  _DataBufferRead* current = response;
  for (auto it = chosen.editors.begin(); it != chosen.editors.end(); ++it) {
    const std::shared_ptr<EditorRule>& editor = *it;
    std::shared_ptr<MonitorRule> monitor = editor->attachedMonitor();
    // Until an editor takes the response its head is known here, so an editor whose start
    // passes it costs no task: the response goes on as it is. An attached monitor still
    // watches its editor's output, so that editor's task copies the response through.
    EditorDispatch::Start start = EditorDispatch::Start::Unasked;
    if (current == response) {
      // Only the first stream is asked about here: the head of a later one depends on an editor
      // that may not have run yet, so those editors start as Unasked.
      start =
          editor->takes(*response) ? EditorDispatch::Start::Takes : EditorDispatch::Start::Passes;
      if (start == EditorDispatch::Start::Passes && !monitor) {
        MEGTrace("id=%s BaseClientRequest::runEditorsAndMonitors() Editor %s passes the response",
                 getReqIdString().getStr(), editor->name().getStr());
        // Skipping happens only while no editor has been dispatched, so if the last editor is
        // skipped, all before it were too and the response itself is returned, with nothing
        // written to the socket.
        continue;
      }
    }
    bool last = std::next(it) == chosen.editors.end();
    // The task has a reader of its own, so deleting `current` below does not take its input away.
    auto* in = new _DataBufferRead(*current);
    _DataBufferRead* next = nullptr;
    _DataBufferWrite* out;
    // A monitor on the final output needs a stream to read, so the output goes to the socket and
    // to a buffer with a reader. With no such monitor it goes to the socket alone and `next` stays
    // null.
    if (last && socket && (monitor || !chosen.backEndMonitors.empty())) {
      out = new EditorOutput<BrowserWrite<_DataBufferSocketWrite>>(*in, socket, &next,
                                                                   kResponseSizeHint);
    } else if (last && socket) {
      out = new EditorOutput<BrowserWrite<_DataSocketWrite>>(*in, socket);
    } else {
      out = new EditorOutput<_DataBufferWrite>(*in, &next, kResponseSizeHint);
    }
    out->setMaxLeadLength(kResponseLead);
    _DataBufferRead* monitorReader = monitor && next ? new _DataBufferRead(*next) : nullptr;
    MEGTrace("id=%s BaseClientRequest::runEditorsAndMonitors() Dispatching editor %s",
             getReqIdString().getStr(), editor->name().getStr());
    MEGDispatch::dispatch(
        std::make_unique<EditorDispatch>(this, out, in, monitorReader, editor, start));
    // Readers made in this loop are deleted once the next editor has its copy; the response stays
    // the caller's.
    if (current != response) delete current;
    current = next;
  }
  // A null `current` loses no monitor: the socket-only output is chosen only when there are no
  // back-end monitors.
  if (current) {
    dispatchMonitors(this, chosen.backEndMonitors, *current,
                     "id=%s BaseClientRequest::runEditorsAndMonitors() Dispatching final "
                     "monitor %s");
  }
  return current;
}
