// XSAPIClientRequest: one request that the outside web server hands to the engine, either at
// its pre-exit step (the request runs the request editors and the plug-in generators, and a
// generated answer goes back to the server) or as the filter of one response (the response
// passes the editors and monitors on its way to the browser).
//
// A filter request counts as a running MEG from its opening to its closing, so the reaper
// never deletes it while the server still feeds it, and always once it is closed.
#pragma once

#include <string>
#include <string_view>

#include "BaseClientRequest.h"
#include "XSAPIVariable.h"

struct XSAPIServerCalls;

class XSAPIClientRequest final : public BaseClientRequest {
 public:
  // A response head that never ends is body after this many bytes.
  static constexpr size_t kMaxPendingHead = 64 * 1024;

  XSAPIClientRequest(const XSAPIServerCalls& calls, void* serverHandle, std::string key);
  ~XSAPIClientRequest() override;
  int checkForAbort() override { return 0; }

  // Runs the pre-exit step: 0 (the server goes on), 302 after a request editor changed the
  // URL (the server redirects), or the code of a generated answer, which was handed over.
  unsigned long preExit();
  // Filters one piece of the response (the server handle may change between calls): 0.
  unsigned long filterPiece(void* serverHandle, const char* data, size_t length);
  // Ends the filter: the rest of the edited response goes to the browser. 200. Afterwards the
  // request is done (delete it) or waits for its MEGs (hand it to the engine's list).
  unsigned long closeFilter(void* serverHandle);
  bool done() { return state() == DONE; }

  const std::string& key() const { return key_; }

  // Where the response head ends in text: its length with the end marker, 0 while it has not
  // ended. The earliest marker wins; at the same place, the one listed first.
  static size_t headEnd(std::string_view text);

 private:
  // The request head, client text and body from the server's variables into the request.
  void readRequest();
  void readBody();
  // The server's response head from its variables into the request's stream.
  void readResponseHead();
  // Hands the response head (and with body, the rest of the response) to the server.
  void storeToXSAPI(_DataBufferRead& response, bool body);
  void sendHead();
  void startEditors(const std::string& head, std::string_view body);
  // Copies what the edited response has now (all of it with untilEnd) to the browser.
  void relay(bool untilEnd);
  std::string variable(const char* name, bool& readable);
  void writeClient(const char* data, size_t length);

  const XSAPIServerCalls& calls_;
  void* serverHandle_;
  const std::string key_;
  XSAPIVariable variables_;
  _DataBufferRead* responseReader_ = nullptr;
  bool ownsResponseReader_ = false;
  bool headSent_ = false;
  bool headRead_ = false;
  std::string pendingHead_;
};
