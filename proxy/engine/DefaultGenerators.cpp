/*
 * Connects the engine's built-in protocol generators to the entries bound in the process-wide
 * DefaultHandlers. Each request takes its own copy of the binding, calls through it and drops it,
 * so a switch of handlers during a long transfer does not touch the copy in use. The query and
 * register functions pass straight to the same object and cope with its absence.
 */
#include "DefaultGenerators.h"

#include <cstring>
#include <memory>

#include "DLLRequestModule.h"
#include "DefaultHandlers.h"
#include "MIQSocket.h"
#include "SocketError.h"

namespace {

int generate(int index, _databufferread* request, _databufferwrite* response, _megmeta* meta) {
  DefaultHandlers* handlers = _defaultProtocolHandlers;
  // A null result covers both a missing DefaultHandlers and an index it does not know. A copy
  // whose entry is missing is not null, and its invokeGenerator returns 1 itself.
  std::unique_ptr<DLLRequestModule> handler = handlers ? handlers->getHandler(index, "") : nullptr;
  return handler ? handler->invokeGenerator(request, response, meta) : 1;
}

void answerBadGateway(MIQSocket* client) {
  // The empty line at the end closes the response head; no body follows.
  static const char kAnswer[] = "HTTP/1.0 502 Bad Gateway\r\nConnection: close\r\n\r\n";
  try {
    client->writeAll(kAnswer, std::strlen(kAnswer));
  } catch (const SocketError&) {
    // The browser is gone; nothing to tell it.
  }
}

}  // namespace

int DefaultHTTPGenerator(_databufferread* request, _databufferwrite* response, _megmeta* meta) {
  return generate(DefaultHandlers::HTTP, request, response, meta);
}

int DefaultFTPGenerator(_databufferread* request, _databufferwrite* response, _megmeta* meta) {
  return generate(DefaultHandlers::FTP, request, response, meta);
}

int DefaultGopherGenerator(_databufferread* request, _databufferwrite* response, _megmeta* meta) {
  return generate(DefaultHandlers::GOPHER, request, response, meta);
}

int DefaultUnknownProtocolGenerator(_databufferread* request, _databufferwrite* response,
                                    _megmeta* meta) {
  return generate(DefaultHandlers::UNKNOWN, request, response, meta);
}

int HandleHTTPSRequest(MIQSocket* client, const char* requestHead, const char* target) {
  DefaultHandlers* handlers = _defaultProtocolHandlers;
  std::unique_ptr<DLLRequestModule> handler =
      handlers ? handlers->getHandler(DefaultHandlers::HTTPS, "") : nullptr;
  // loaded() is tested here because invokeHTTPSHandler would return 1 for a missing entry without
  // writing to the browser, which would then get no answer.
  if (!handler || !handler->loaded()) {
    answerBadGateway(client);
    return 1;
  }
  return handler->invokeHTTPSHandler(client, requestHead, target);
}

std::string QueryMIQDefaultHandler(const char* text) {
  DefaultHandlers* handlers = _defaultProtocolHandlers;
  return handlers ? handlers->currentHandler(text) : std::string();
}

int RegisterMIQDefaultHandler(const char* library, const char* text) {
  // The result is 1 even when there are no handlers and nothing was registered.
  if (DefaultHandlers* handlers = _defaultProtocolHandlers) handlers->switchHandlers(library, text);
  return 1;
}
