/*
 * The entry points the server's module calls: they start and stop the engine, run the pre-exit
 * step and tie the separate calls of one response filter together. FilterOpen stores a key in a
 * server variable and puts a request in the filters map under it; FilterWrite and FilterClose read
 * the key back to find that request. The server calls must be set before anything else here is
 * used. While the engine is not running, the pre-exit step answers 0 and response bytes are
 * written through unchanged.
 */
#include "XSAPIExports.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "AAutoMutex.h"
#include "MIQServer.h"
#include "XSAPIClientRequest.h"
#include "XSAPILog.h"
#include "XSAPIVariable.h"

namespace {

constexpr const char* kHandleVariable = "MIQ_XSAPI_HANDLE";

// Requests keep a reference to this object, not a copy, so it must not change while any of them
// lives.
XSAPIServerCalls serverCalls{};
std::atomic<bool> engineRunning{false};

// The open filters by key, and the number of the next one.
std::mutex filterMutex;
std::map<std::string, XSAPIClientRequest*> filters;
unsigned long filterCounter = 0;

// Once in the list the request may be deleted by the engine, so the caller must not touch it
// afterwards.
void handToEngine(XSAPIClientRequest* request) {
  mtxClientRequests.lock();
  AAutoMutex unlock(&mtxClientRequests);
  clientRequests.push_back(request);
}

void writeThrough(void* handle, const char* data, unsigned long* length) {
  unsigned long rc = XSAPI_OK;
  // The call gets a copy of the length, so the caller's value stays as it was.
  unsigned long size = *length;
  if (size > 0) serverCalls.writeClient(handle, data, &size, &rc);
}

// The filter's request, found by the key the server keeps for the response; null when there is
// no key (*found false) or no such filter.
XSAPIClientRequest* findFilter(void* handle, bool& found) {
  std::string key;
  found = XSAPIVariable(serverCalls).retrieve(handle, kHandleVariable, key) == XSAPI_OK;
  if (!found) return nullptr;
  // The lock covers only the lookup. The request is used after it is released, so the calls for
  // one response must come one after another.
  std::lock_guard<std::mutex> guard(filterMutex);
  auto it = filters.find(key);
  return it == filters.end() ? nullptr : it->second;
}

std::string keyText(unsigned long number) {
  char text[16];
  // The mask keeps the key at eight digits where long is wider: 26 gives "0000001A".
  std::snprintf(text, sizeof text, "%8.8lX", number & 0xFFFFFFFFUL);
  return text;
}

}  // namespace

void MIQ_XSAPI_SetServerCalls(const XSAPIServerCalls* calls) {
  serverCalls = *calls;
}

int MIQ_XSAPI_Init(void*, void*, void*, unsigned long* rc) {
  sigset_t callers;
  pthread_sigmask(SIG_SETMASK, nullptr, &callers);
  _miqiitargs args{16, 0, 3, 0};
  int result = MIQServerInit(&args);
  // The engine blocks its signals for a watcher that only MIQServerProcessRequests runs.
  pthread_sigmask(SIG_SETMASK, &callers, nullptr);
  engineRunning = result == 0;
  *rc = result == 0 ? 200 : 500;
  return result;
}

void MIQ_XSAPI_Term(void*, unsigned long* rc) {
  // The exchange lets only the first of several calls stop the engine.
  if (engineRunning.exchange(false)) {
    XSAPILogGeneral("MIQ_XSAPI_Term() MIQ Terminated.................");
    MIQServerTerm();
  }
  *rc = 200;
}

void MIQ_XSAPI_PreExit(void* handle, unsigned long* rc) {
  *rc = 0;
  if (!engineRunning) return;
  auto* request = new XSAPIClientRequest(serverCalls, handle, "");
  *rc = request->preExit();
  handToEngine(request);
}

void MIQ_XSAPI_Service(void*, void*) {}

void MIQ_XSAPI_FilterOpen(void* handle, unsigned long* rc) {
  *rc = 200;
  if (!engineRunning) return;
  std::string key;
  {
    std::lock_guard<std::mutex> guard(filterMutex);
    // Keys repeat once the counter passes 32 bits, so those of filters still open are skipped.
    do {
      key = keyText(filterCounter++);
    } while (filters.count(key));
    // Held for this response until its store shows whether the server keeps the key.
    filters[key] = nullptr;
  }
  // Calls into the server, so the mutex is not held meanwhile.
  bool stored = XSAPIVariable(serverCalls).store(handle, kHandleVariable, key) == XSAPI_OK;
  std::lock_guard<std::mutex> guard(filterMutex);
  if (stored) {
    filters[key] = new XSAPIClientRequest(serverCalls, handle, key);
  } else {
    filters.erase(key);
  }
}

void MIQ_XSAPI_FilterWrite(void* handle, const char* data, unsigned long* length,
                           unsigned long* rc) {
  bool hasKey = false;
  XSAPIClientRequest* request = engineRunning ? findFilter(handle, hasKey) : nullptr;
  if (!request) {
    // The bytes reach the browser unedited even when the key leads to no request and 500 is
    // reported.
    writeThrough(handle, data, length);
    *rc = hasKey ? 500 : 200;
    return;
  }
  *rc = request->filterPiece(handle, data, *length);
}

void MIQ_XSAPI_FilterClose(void* handle, unsigned long* rc) {
  bool hasKey = false;
  XSAPIClientRequest* request = engineRunning ? findFilter(handle, hasKey) : nullptr;
  if (!request) {
    *rc = hasKey ? 500 : 200;
    return;
  }
  *rc = request->closeFilter(handle);
  {
    std::lock_guard<std::mutex> guard(filterMutex);
    // Erased before the request is deleted or handed over, since its key is read here and no later
    // lookup may find it.
    filters.erase(request->key());
  }
  if (request->done()) {
    delete request;
  } else {
    handToEngine(request);
  }
}
