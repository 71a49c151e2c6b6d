// A small plug-in library for the engine's tests. It uses only the plain function interface,
// as any plug-in does, and registers its MEGs from its initialisation entry.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "MIQPluginInterface.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int periodicRuns = 0;
int monitoredBytes = 0;
std::string monitoredData;

// Everything the reader has left, read in small pieces.
std::string readAll(_databufferread* in) {
  std::string text;
  char piece[7];
  for (;;) {
    int got = 0;
    int status = DataBufferRead_read(in->exception, in, piece, sizeof piece, &got);
    text.append(piece, got);
    if (status != 0) return text;
  }
}

}  // namespace

// Answers with a plain text naming the rule data, the request's URL (copied into a buffer
// that is too small first), its Cookie values and its body. The rule data "reject" rejects.
TEST_EXPORT int TestGenerator(_databufferread* request, _databufferwrite* response,
                              _megmeta* meta) {
  std::string data = MEGMeta_ruleData(meta->exception, meta);
  if (data == "reject") return REJECT_REQUEST;
  _documentinfo* facts = DataBufferRead_docInfo(request->exception, request);
  char small[4];
  int needed = DocumentInfo_URL(facts->exception, facts, small, sizeof small);
  std::string url(needed > 0 ? needed : 1, '\0');
  if (needed > 0) DocumentInfo_URL(facts->exception, facts, url.data(), needed);
  url.resize(std::strlen(url.c_str()));

  _miqstringlist cookies;
  DocumentInfo_getValueByKey(facts->exception, facts, const_cast<char*>("Cookie"), &cookies,
                             LOCATION_REQUEST);
  std::string cookieText;
  for (int i = 0; i < cookies.count; ++i) cookieText += std::string(cookies.strings[i]) + ";";
  MIQ_freeStringList(&cookies);

  _miqstring method = {nullptr, 0};
  DocumentInfo_methodString(facts->exception, facts, &method);
  std::string body =
      data + " " + method.text + " " + url + " " + cookieText + " " + readAll(request);
  MIQ_releaseString(&method);

  _documentinfo* out = DataBufferWrite_docInfo(response->exception, response);
  DocumentInfo_setResponseHeaderString(out->exception, out,
                                       const_cast<char*>("HTTP/1.0 200 OK\r\n"
                                                         "Content-Type: text/plain\r\n\r\n"));
  DataBufferWrite_write(response->exception, response, body.data(), static_cast<int>(body.size()));
  return HANDLED_REQUEST;
}

// Copies the stream line by line, upper-cased.
TEST_EXPORT int TestEditor(_databufferread* in, _databufferwrite* out, _megmeta*) {
  char line[256];
  int got = 0;
  while (DataBufferRead_readLine(in->exception, in, line, sizeof line, &got) == 0) {
    for (int i = 0; i < got; ++i) line[i] = static_cast<char>(std::toupper(line[i]));
    DataBufferWrite_writeLine(out->exception, out, line, got);
  }
  return 0;
}

// Passes the responses of the content type named by the rule data, and takes the others.
TEST_EXPORT int TestEditorStart(_documentinfo* response, _megmeta* meta) {
  _miqstring type = {nullptr, 0};
  DocumentInfo_contentTypeString(response->exception, response, &type);
  bool pass = type.text && std::string(type.text) == MEGMeta_ruleData(meta->exception, meta);
  MIQ_releaseString(&type);
  return pass ? PASS_RESPONSE : EDIT_RESPONSE;
}

// Sets the user id on the rewritten request and copies the body.
TEST_EXPORT int TestRequestEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) {
  _documentinfo* facts = DataBufferWrite_docInfo(out->exception, out);
  DocumentInfo_setUserid(facts->exception, facts,
                         const_cast<char*>(MEGMeta_ruleData(meta->exception, meta)));
  DataBufferWrite_writeRemaining(out->exception, out, in);
  return 7;
}

// Counts and keeps what it sees.
TEST_EXPORT int TestMonitor(_databufferread* reader, _megmeta* meta) {
  std::string seen = readAll(reader);
  monitoredBytes += static_cast<int>(seen.size());
  monitoredData = std::string(MEGMeta_ruleData(meta->exception, meta)) + ":" + seen;
  return 0;
}

TEST_EXPORT int TestPeriodic(_megmeta*) {
  return ++periodicRuns;
}

// A MEG written in C++ whose exception must not take its caller down.
TEST_EXPORT int TestThrowingPeriodic(_megmeta*) {
  throw std::runtime_error("periodic failed");
}

TEST_EXPORT int TestPlugin_periodicRuns() {
  return periodicRuns;
}
TEST_EXPORT int TestPlugin_monitoredBytes() {
  return monitoredBytes;
}
TEST_EXPORT const char* TestPlugin_monitoredData() {
  return monitoredData.c_str();
}

// Registers its MEGs as a plug-in does when it starts; the result is the first failure.
TEST_EXPORT unsigned long TestPlugin_Initialize(unsigned long id, const char*) {
  const char* label = "TestPlugin";
  unsigned long results[] = {
      registerSimpleGenerator(id, label, "Answer", "TestGenerator", "host *.test", 1),
      registerSimpleEditor(id, label, "Shout", "TestEditor", "content-type text/*", 1),
      registerSimpleRequestEditor(id, label, "Login", "TestRequestEditor", "", 1),
      registerSimpleMonitor(id, label, "Count", "TestMonitor", "", 1, 1),
      registerSimplePeriodic(id, label, "Tick", "TestPeriodic", "1 minute", 1)};
  for (unsigned long result : results) {
    if (result != 0) return result;
  }
  return 0;
}
