// The adapter tests' plug-in: a generator with headers of its own, a generator that echoes a
// posted body, a request editor that moves one address, and an editor that upper-cases HTML.
#include <cctype>
#include <string>

#include "MIQPluginInterface.h"
#include "PluginStreams.h"

// C linkage keeps the names unmangled, so they match the strings given at registration.
#define ADAPTER_EXPORT extern "C" __attribute__((visibility("default")))

ADAPTER_EXPORT int AdapterGenerator(_databufferread*, _databufferwrite* response, _megmeta*) {
  // The length 9 is that of "generated". The adapter test relies on each of these fields: some
  // must become variables and some must be held back.
  PluginAnswer(response,
               "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 9\r\nX-Generated: "
               "yes\r\nServer: adapter\r\nDate: today\r\n\r\n",
               "generated");
  return 0;
}

ADAPTER_EXPORT int AdapterEcho(_databufferread* request, _databufferwrite* response, _megmeta*) {
  std::string body = PluginReadAll(request);
  // The length is counted from what was read, so a 10000-byte post is answered with 10000 and a
  // lost piece shows in the head too.
  PluginAnswer(response,
               "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n\r\n",
               body);
  return 0;
}

// Answers with the request's client text and head, as the engine received them.
ADAPTER_EXPORT int AdapterHead(_databufferread* request, _databufferwrite* response, _megmeta*) {
  _documentinfo* facts = DataBufferRead_docInfo(request->exception, request);
  _miqstring client = {nullptr, 0};
  _miqstring head = {nullptr, 0};
  DocumentInfo_clientString(facts->exception, facts, &client);
  DocumentInfo_requestHeaderString(facts->exception, facts, &head);
  // Missing text counts as empty. Both texts are copied here, before the releases below.
  std::string body =
      std::string(client.text ? client.text : "") + "\n" + (head.text ? head.text : "");
  MIQ_releaseString(&client);
  MIQ_releaseString(&head);
  PluginAnswer(response, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n", body);
  return 0;
}

ADAPTER_EXPORT int AdapterMove(_databufferread* in, _databufferwrite* out, _megmeta*) {
  _documentinfo* facts = DataBufferWrite_docInfo(out->exception, out);
  _miqstring head = {nullptr, 0};
  DocumentInfo_requestHeaderString(facts->exception, facts, &head);
  std::string text = head.text ? head.text : "";
  MIQ_releaseString(&head);
  size_t at = text.find("/old.html");
  // Both paths are 9 characters long. Only this part of the head changes, so the method, host and
  // other lines stay as received.
  if (at != std::string::npos) text.replace(at, 9, "/new.html");
  DocumentInfo_setRequestHeader(facts->exception, facts, text.data());
  // The editor changes the head alone; whatever body the request has is passed on.
  DataBufferWrite_writeRemaining(out->exception, out, in);
  return 0;
}

ADAPTER_EXPORT int AdapterUpper(_databufferread* in, _databufferwrite* out, _megmeta*) {
  std::string text = PluginReadAll(in);
  // toupper is undefined for negative values, so bytes above 127 go through unsigned char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  DataBufferWrite_write(out->exception, out, text.data(), static_cast<int>(text.size()));
  return 0;
}

// Ties each exported function, by its name as a string, to a condition: paths for the generators
// and the request editor, a content type containing "htm" for the upper-casing editor. Plain text
// and pictures therefore keep their bytes. The label is the name the plug-in is registered under
// in the data root.
ADAPTER_EXPORT unsigned long ADAPTER_Initialize(unsigned long id, const char*) {
  const char* label = "ADAPTER";
  registerSimpleGenerator(id, label, "Generated", "AdapterGenerator", "path /generated*", 1);
  registerSimpleGenerator(id, label, "Echo", "AdapterEcho", "path /echo*", 1);
  registerSimpleGenerator(id, label, "Head", "AdapterHead", "path /head*", 1);
  registerSimpleRequestEditor(id, label, "Move", "AdapterMove", "path /old.html", 1);
  registerSimpleEditor(id, label, "Upper", "AdapterUpper", "content-type *htm*", 1);
  return 0;
}

ADAPTER_EXPORT unsigned long ADAPTER_Terminate(const char*) {
  return 0;
}
ADAPTER_EXPORT unsigned long ADAPTER_Enable() {
  return 0;
}
ADAPTER_EXPORT unsigned long ADAPTER_Disable() {
  return 0;
}
