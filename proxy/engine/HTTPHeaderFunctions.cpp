/*
 * Lets plug-ins build a response head and read it back through plain functions on a handle. Create
 * and Initialize put a new _HTTPHeader into the handle, the length and getHeader calls read from
 * it, and UnInitialize or Destroy deletes it. The setters and removers touch neither the handle
 * nor its object.
 */
#include "HTTPHeaderFunctions.h"

#include "HandleLifeCycle.h"
#include "InterfaceText.h"
#include "MIQStringFunctions.h"
#include "_HTTPHeader.h"

_httpheader* HTTPHeader_CreateWithLength(_miqexception* exc, char* server, int length,
                                         char* contentType, int noCache) {
  // The constructor takes the length first and the server second, the reverse of this function's
  // parameters.
  return createHandle<_httpheader>(exc, __func__, [&] {
    return std::make_unique<_HTTPHeader>(length, server, contentType, noCache);
  });
}

void HTTPHeader_InitializeWithLength(_miqexception* exc, _httpheader* h, char* server, int length,
                                     char* contentType, int noCache) {
  // The new head is built before the old one is deleted, so a build that fails leaves the handle
  // with the head it had.
  initializeHandle(exc, h, __func__, [&] {
    return std::make_unique<_HTTPHeader>(length, server, contentType, noCache);
  });
}

_httpheader* HTTPHeader_Create(_miqexception* exc, char* server, char* contentType, int noCache) {
  return createHandle<_httpheader>(
      exc, __func__, [&] { return std::make_unique<_HTTPHeader>(server, contentType, noCache); });
}

void HTTPHeader_Initialize(_miqexception* exc, _httpheader* h, char* server, char* contentType,
                           int noCache) {
  initializeHandle(exc, h, __func__,
                   [&] { return std::make_unique<_HTTPHeader>(server, contentType, noCache); });
}

void HTTPHeader_UnInitialize(_miqexception* exc, _httpheader* h) {
  // Leaves a null object behind, so a second call, or a later Destroy, deletes nothing twice.
  uninitializeHandle(exc, h);
}

void HTTPHeader_Destroy(_miqexception* exc, _httpheader* h) {
  destroyHandle(exc, h);
}

int HTTPHeader_length(_miqexception* exc, _httpheader* h) {
  // A failure gives 0 here, while the two text readers below give -1.
  return guarded(exc, __func__, 0, [&] { return static_cast<int>(h->object->length()); });
}

int HTTPHeader_getHeader(_miqexception* exc, _httpheader* h, char* buf, int size) {
  return guarded(exc, __func__, -1, [&] { return copyText(h->object->getHeader(), buf, size); });
}

int HTTPHeader_getHeaderString(_miqexception* exc, _httpheader* h, _miqstring* out) {
  return guarded(exc, __func__, -1, [&] { return MIQ_assignString(out, h->object->getHeader()); });
}

// The head is built whole at construction; these leave it as it is.
void HTTPHeader_setContentLength(_miqexception* exc, _httpheader*, int) {
  // The handle and the value are unnamed parameters that are never read, so a null for either
  // makes no difference.
  clearStatus(exc);
}
void HTTPHeader_setContentType(_miqexception* exc, _httpheader*, _miqstring*) {
  clearStatus(exc);
}
void HTTPHeader_setNoCache(_miqexception* exc, _httpheader*, int) {
  clearStatus(exc);
}
void HTTPHeader_setNoCacheBoolean(_miqexception* exc, _httpheader*, int) {
  clearStatus(exc);
}
void HTTPHeader_setResponseCode(_miqexception* exc, _httpheader*, int) {
  // The Create and Initialize functions take no response code either, so a head with a chosen code
  // cannot be built through this interface.
  clearStatus(exc);
}
void HTTPHeader_setResponseCodeBuffer(_miqexception* exc, _httpheader*, char*) {
  clearStatus(exc);
}
void HTTPHeader_setResponseCodeString(_miqexception* exc, _httpheader*, _miqstring*) {
  clearStatus(exc);
}
void HTTPHeader_setResponseMessage(_miqexception* exc, _httpheader*, char*) {
  clearStatus(exc);
}
void HTTPHeader_setResponseMessageString(_miqexception* exc, _httpheader*, _miqstring*) {
  clearStatus(exc);
}
void HTTPHeader_setServer(_miqexception* exc, _httpheader*, char*) {
  clearStatus(exc);
}
void HTTPHeader_setServerString(_miqexception* exc, _httpheader*, _miqstring*) {
  clearStatus(exc);
}
void HTTPHeader_remove(_miqexception* exc, _httpheader*, char*) {
  // Reading the head after a removal gives the same text and length as before.
  clearStatus(exc);
}
void HTTPHeader_removeString(_miqexception* exc, _httpheader*, _miqstring*) {
  clearStatus(exc);
}
