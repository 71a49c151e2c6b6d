/*
 * Takes one request through its chosen generators in turn, then through a default picked by
 * protocol when they all pass. A generator result of 1 hands the request on, and another result
 * ends the chain. The chosen generators each read from their own copy of the request reader, while
 * the default reads from the request's reader itself. Both kinds write to the same response
 * writer, which release() completes and then gives up.
 */
#include "GeneratorDispatch.h"

#include <cstring>

#include "DefaultGenerators.h"
#include "GeneratorRule.h"
#include "MEGMetaKind.h"
#include "MEGTrace.h"
#include "MIQRecord.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"

namespace {

using Generator = int (*)(_databufferread*, _databufferwrite*, _megmeta*);

// The message is a trace format whose one %s takes the request id.
struct DefaultGenerator {
  const char* protocol;
  Generator generator;
  const char* message;
};

// Compared exactly; the last entry takes every other protocol.
constexpr DefaultGenerator kDefaults[] = {
    {"http", DefaultHTTPGenerator,
     "id=%s GeneratorDispatch::run() invoking Default HTTP Generator"},
    {"ftp", DefaultFTPGenerator, "id=%s GeneratorDispatch::run() invoking Default FTP Generator"},
    {"gopher", DefaultGopherGenerator,
     "id=%s GeneratorDispatch::run() invoking Default Gopher Generator"},
    {nullptr, DefaultUnknownProtocolGenerator,
     "id=%s GeneratorDispatch::run() invoking Default Unknown Protocol Generator"},
};

// Case counts: "http" picks the first entry, while "HTTP" runs on to the null protocol. The null
// test stands before strcmp, which must not be given a null pointer.
const DefaultGenerator& defaultFor(const char* protocol) {
  for (const DefaultGenerator& entry : kDefaults) {
    if (!entry.protocol || std::strcmp(entry.protocol, protocol) == 0) return entry;
  }
  return kDefaults[std::size(kDefaults) - 1];
}

}  // namespace

GeneratorDispatch::GeneratorDispatch(BaseClientRequest* request, _DataBufferRead* requestReader,
                                     _DataBufferWrite* response, GeneratorRequestList rules,
                                     int defaultsAllowed)
    : MEGDispatch(request),
      request_(requestReader, false),
      response_(std::make_unique<WriterHandle>(response, true)),
      rules_(std::move(rules)),
      defaultsAllowed_(defaultsAllowed) {}

// Called here and not left to the base destructor: by then this part of the object is gone, and a
// virtual call would no longer reach this class's release().
GeneratorDispatch::~GeneratorDispatch() {
  finish();
}

void GeneratorDispatch::run() {
  guardedStage("Exception running Generator", [this] {
    if (runRules() != 1) return;
    if (defaultsAllowed_) {
      runDefault();
    } else {
      EngineRecord(MIQRecord::TYPE_ERROR, 0, false,
                   "id=%s GeneratorDispatch::run() request not handled", requestId());
      answer("HTTP/1.0 000 No Action by MIQ\r\n\r\n");
    }
  });
}

// The result starts at 1, so an empty rule list counts as a rejection and leads on to the default.
int GeneratorDispatch::runRules() {
  int result = 1;
  for (const auto& rule : rules_) {
    if (result != 1) break;
    MEGTrace("id=%s GeneratorDispatch::run() condition (%s) firing generator %s with data: %s",
             requestId(), rule->condition().text().getStr(), rule->name().getStr(),
             rule->data().getStr());
    // Every generator reads the request from the same place.
    ReaderHandle reader(new _DataBufferRead(*request_.object()), true);
    // The descriptor, status and meta are made anew for each rule and live on this stack frame, so
    // the pointers in meta hold only during the call.
    _GeneratorMeta descriptor(rule->data(), reader.object());
    _miqexception status{};
    _megmeta meta{&descriptor, &status};
    result = rule->run(reader.get(), response_->get(), &meta);
    reader.object()->doneReading();
  }
  return result;
}

void GeneratorDispatch::runDefault() {
  const DefaultGenerator& entry = defaultFor(request_.object()->docInfo(1)->protocol());
  MEGTrace(entry.message, requestId());
  _GeneratorMeta descriptor("", request_.object());
  _miqexception status{};
  _megmeta meta{&descriptor, &status};
  // No further generator follows the default, so a 1 here is answered with a bare 500 head.
  if (entry.generator(request_.get(), response_->get(), &meta) == 1) {
    EngineRecord(MIQRecord::TYPE_ERROR, 0, false, "id=%s GeneratorDispatch::run() request rejected",
                 requestId());
    answer("HTTP/1.0 500 MIQServer Error\r\n\r\n");
  }
}

void GeneratorDispatch::answer(const char* head) {
  response_->object()->docInfo()->setHeader(head);
  response_->object()->allDataWritten();
}

// The writer must be told that all data is written before reset() gives up the handle that owns
// it.
void GeneratorDispatch::release() {
  if (request_.object()) request_.object()->doneReading();
  if (response_) response_->object()->allDataWritten();
  response_.reset();
  rules_.clear();
}
