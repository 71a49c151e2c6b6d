// The plug-in of the engine's end-to-end tests: a real library that the engine loads from its
// registry record. Each MEG leaves a mark the tests can see from outside.
#include <atomic>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "MIQPluginInterface.h"
#include "PluginStreams.h"

#define E2E_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<int> monitoredBytes{0};
std::atomic<int> requestEdits{0};
std::atomic<int> passStarts{0};
std::atomic<int> passEdits{0};
std::atomic<int> passWatchedBytes{0};

_megregistration record(unsigned long id, const char* name, const char* entry,
                        const char* condition, long priority, long attachment) {
  _megregistration r{};
  r.size = sizeof r;
  r.pluginId = id;
  r.name = name;
  r.entry = entry;
  r.condition = condition;
  r.priority = priority;
  r.options = 1;
  r.attachment = attachment;
  return r;
}

// An editor whose start is E2EPassStart, with a monitor attached when `attachment` is not 0.
unsigned long registerPassEditor(unsigned long id, const char* name, const char* condition,
                                 long priority, long attachment) {
  _megregistration r = record(id, name, "E2EPassEditor", condition, priority, attachment);
  r.start = "E2EPassStart";
  return registerEditor(&r);
}

}  // namespace

// Replaces the browser's User-Agent line, so the origin's log shows that it ran.
E2E_EXPORT int E2ERequestEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  _documentinfo* facts = DataBufferWrite_docInfo(out->exception, out);
  _miqstring head = {nullptr, 0};
  DocumentInfo_requestHeaderString(facts->exception, facts, &head);
  std::string text = head.text ? head.text : "";
  MIQ_releaseString(&head);
  size_t at = text.find("\nUser-Agent:");
  if (at != std::string::npos) {
    size_t end = text.find('\r', at + 1);
    text.replace(at + 1, end - at - 1, "User-Agent: E2E-Agent");
  }
  DocumentInfo_setRequestHeader(facts->exception, facts, text.data());
  DataBufferWrite_writeRemaining(out->exception, out, in);
  ++requestEdits;
  return 0;
}

// Answers with a head that a keep-alive server would send.
E2E_EXPORT int E2EGenerator(_databufferread*, _databufferwrite* response, _megmeta*) {
  PluginAnswer(response,
               "HTTP/1.0 200 OK\r\nConnection: keep-alive\r\nKeep-Alive: timeout=5\r\n"
               "Proxy-Connection: keep-alive\r\nContent-Type: text/plain\r\n\r\n",
               "generated");
  return HANDLED_REQUEST;
}

E2E_EXPORT int E2ERefuse(_databufferread*, _databufferwrite* response, _megmeta*) {
  PluginAnswer(response, "HTTP/1.0 403 Forbidden\r\nContent-Type: text/plain\r\n\r\n", "refused");
  return HANDLED_REQUEST;
}

E2E_EXPORT int E2EThrow(_databufferread*, _databufferwrite*, _megmeta*) {
  throw std::runtime_error("generator failed");
}

// Holds its request until the request is aborted (a minute at most).
E2E_EXPORT int E2ESlow(_databufferread* request, _databufferwrite* response, _megmeta*) {
  for (int i = 0; i < 600 && !DataBufferRead_isAbort(request->exception, request); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  PluginAnswer(response, "HTTP/1.0 200 OK\r\n\r\n", "slow");
  return HANDLED_REQUEST;
}

E2E_EXPORT int E2EEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  std::string text = PluginReadAll(in);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  DataBufferWrite_write(out->exception, out, text.data(), static_cast<int>(text.size()));
  return 0;
}

// Reverses the whole text (its length stays): it reads everything before it writes anything.
E2E_EXPORT int E2EReverseEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  std::string all = PluginReadAll(in);
  std::string text(all.rbegin(), all.rend());
  DataBufferWrite_write(out->exception, out, text.data(), static_cast<int>(text.size()));
  return 0;
}

// Takes HTML answers only: every other answer must reach the browser without E2EPassEditor.
E2E_EXPORT int E2EPassStart(_documentinfo* response, _megmeta*) {
  ++passStarts;
  _miqstring type = {nullptr, 0};
  DocumentInfo_contentTypeString(response->exception, response, &type);
  bool html = type.text && std::string(type.text).starts_with("text/html");
  MIQ_releaseString(&type);
  return html ? EDIT_RESPONSE : PASS_RESPONSE;
}

// Rotates the text by one character: what it took shows, and its length stays.
E2E_EXPORT int E2EPassEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  ++passEdits;
  std::string text = PluginReadAll(in);
  if (!text.empty()) text = text.substr(1) + text.front();
  DataBufferWrite_write(out->exception, out, text.data(), static_cast<int>(text.size()));
  return 0;
}

E2E_EXPORT int E2EPassWatch(_databufferread* reader, _megmeta*) {
  passWatchedBytes += static_cast<int>(PluginReadAll(reader).size());
  return 0;
}

E2E_EXPORT int E2EMonitor(_databufferread* reader, _megmeta*) {
  monitoredBytes += static_cast<int>(PluginReadAll(reader).size());
  return 0;
}

E2E_EXPORT int E2E_monitoredBytes() {
  return monitoredBytes;
}
E2E_EXPORT int E2E_requestEdits() {
  return requestEdits;
}
E2E_EXPORT int E2E_passStarts() {
  return passStarts;
}
E2E_EXPORT int E2E_passEdits() {
  return passEdits;
}
E2E_EXPORT int E2E_passWatchedBytes() {
  return passWatchedBytes;
}

E2E_EXPORT unsigned long E2E_Initialize(unsigned long id, const char*) {
  const char* label = "E2E";
  unsigned long results[] = {
      registerSimpleRequestEditor(id, label, "Agent", "E2ERequestEditor", "", 1),
      registerSimpleGenerator(id, label, "Answer", "E2EGenerator", "path /generated*", 1),
      registerSimpleGenerator(id, label, "Refuse", "E2ERefuse", "host refused.example", 1),
      registerSimpleGenerator(id, label, "Throw", "E2EThrow", "path /throw*", 1),
      registerSimpleGenerator(id, label, "Slow", "E2ESlow", "path /slow*", 1),
      registerSimpleEditor(id, label, "Upper", "E2EEditor", "path /edit*", 1),
      registerSimpleEditor(id, label, "Reverse", "E2EReverseEditor", "path /edit-twice*", 1),
      registerSimpleMonitor(id, label, "Count", "E2EMonitor", "path /edit*", 1, 1),
      // Editors that pass what is not HTML: the first two on every /pass page, around an
      // editor that upper-cases one of them, the last with a monitor attached.
      registerPassEditor(id, "PassFirst", "path /pass*", 4, 0),
      registerSimpleEditor(id, label, "UpperBetween", "E2EEditor", "path /pass-upper*", 3),
      registerPassEditor(id, "PassSecond", "path /pass*", 2, 0)};
  for (unsigned long result : results) {
    if (result != 0) return result;
  }
  _megregistration watch = record(id, "PassWatch", "E2EPassWatch", "", 1, 2);
  if (unsigned long result = registerMonitor(&watch)) return result;
  return registerPassEditor(id, "PassWatched", "path /pass-watched*", 1,
                            static_cast<long>(watch.ruleId));
}

E2E_EXPORT unsigned long E2E_Terminate(const char*) {
  return 0;
}
E2E_EXPORT unsigned long E2E_Enable() {
  return 0;
}
E2E_EXPORT unsigned long E2E_Disable() {
  return 0;
}
