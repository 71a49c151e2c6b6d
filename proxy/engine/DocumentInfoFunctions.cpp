/*
 * Gives C callers access to the facts of a document through handles. Texts are read in two forms,
 * into a caller's buffer or into a string handle, and the helpers take a pointer to the accessor
 * so that each exported function only names the member it needs. A handle may own its facts, as
 * those from Create do, or merely wrap facts that a stream owns, and the caller must choose the
 * matching way to end it.
 */
#include "DocumentInfoFunctions.h"

#include <memory>

#include "InterfaceGuard.h"
#include "InterfaceText.h"
#include "MIQStringFunctions.h"
#include "_DocumentInfo.h"

namespace {

using Text = const char* (_DocumentInfo::*)();
using Setter = void (_DocumentInfo::*)(const char*);

// Reads the text through the member pointer and copies it inside the guard, so a failure in either
// step gives -1.
int textInto(_miqexception* exc, const char* function, _documentinfo* h, Text text, char* buffer,
             int size) {
  return guarded(exc, function, -1, [&] { return copyText((h->object->*text)(), buffer, size); });
}

// As textInto, but the string handle receives the text, so the caller states no size.
int textString(_miqexception* exc, const char* function, _documentinfo* h, Text text,
               _miqstring* out) {
  return guarded(exc, function, -1, [&] { return MIQ_assignString(out, (h->object->*text)()); });
}

void set(_miqexception* exc, const char* function, _documentinfo* h, Setter setter,
         const char* text) {
  guarded(exc, function, [&] { (h->object->*setter)(text); });
}

}  // namespace

// The two forms of one text of the facts.
#define DOCUMENT_TEXT(Name, accessor)                                                      \
  int DocumentInfo_##Name(_miqexception* exc, _documentinfo* h, char* buf, int size) {     \
    return textInto(exc, __func__, h, &_DocumentInfo::accessor, buf, size);                \
  }                                                                                        \
  int DocumentInfo_##Name##String(_miqexception* exc, _documentinfo* h, _miqstring* out) { \
    return textString(exc, __func__, h, &_DocumentInfo::accessor, out);                    \
  }

// Each line defines two functions. DOCUMENT_TEXT(responseHeader, header) makes
// DocumentInfo_responseHeader and DocumentInfo_responseHeaderString, both of which read header().
// As __func__ stands inside the macro's functions, guarded receives the exported name and not that
// of a helper.
DOCUMENT_TEXT(client, client)
DOCUMENT_TEXT(userid, userid)
DOCUMENT_TEXT(clientNumber, clientNumber)
DOCUMENT_TEXT(responseHeader, header)
DOCUMENT_TEXT(requestHeader, request)
DOCUMENT_TEXT(method, method)
DOCUMENT_TEXT(protocol, protocol)
DOCUMENT_TEXT(server, server)
DOCUMENT_TEXT(path, path)
DOCUMENT_TEXT(query, query)
DOCUMENT_TEXT(URL, URL)
DOCUMENT_TEXT(contentType, contentType)
DOCUMENT_TEXT(userAgent, userAgent)

#undef DOCUMENT_TEXT

_documentinfo* DocumentInfo_Create(_miqexception* exc) {
  return guarded<_documentinfo*>(exc, __func__, nullptr, [&] {
    // Held by the unique_ptr until the handle exists, so that a failed allocation frees the facts.
    auto facts = std::make_unique<_DocumentInfo>();
    auto* h = new _documentinfo{facts.get(), nullptr};
    facts.release();
    return h;
  });
}

void DocumentInfo_Initialize(_miqexception* exc, _documentinfo* h) {
  guarded(exc, __func__, [&] {
    // The new facts are made before the old ones are deleted; if that fails, h keeps what it had.
    auto facts = std::make_unique<_DocumentInfo>();
    delete h->object;
    h->object = facts.release();
  });
}

// Deletes the facts themselves. It must not be used on a handle from DataBufferRead_docInfo or
// DataBufferWrite_docInfo, whose facts belong to the stream.
void DocumentInfo_UnInitialize(_miqexception* exc, _documentinfo* h) {
  clearStatus(exc);
  delete h->object;
  h->object = nullptr;
}

// Ends a handle that owns its facts. For facts owned elsewhere, call DocumentInfo_ClearReal first,
// so that only the handle is deleted.
void DocumentInfo_Destroy(_miqexception* exc, _documentinfo* h) {
  DocumentInfo_UnInitialize(exc, h);
  delete h;
}

_documentinfo* DocumentInfo_CreateInternal(_DocumentInfo* facts) {
  return guarded<_documentinfo*>(nullptr, __func__, nullptr, [&] {
    // Wraps the given facts without copying them, so changes made through the handle reach the
    // original object.
    return new _documentinfo{facts, nullptr};
  });
}

_DocumentInfo* DocumentInfo_UnWrap(_miqexception* exc, _documentinfo* h) {
  clearStatus(exc);
  return h->object;
}

void DocumentInfo_ClearReal(_miqexception* exc, _documentinfo* h) {
  clearStatus(exc);
  h->object = nullptr;
}

void DocumentInfo_copy(_miqexception* exc, _documentinfo* h, _documentinfo* from) {
  // Assigns the contents, not the pointer: both handles must hold facts, and each keeps its own
  // object afterwards.
  guarded(exc, __func__, [&] { *h->object = *from->object; });
}

void DocumentInfo_setClient(_miqexception* exc, _documentinfo* h, char* text) {
  set(exc, __func__, h, &_DocumentInfo::setClient, text);
}

void DocumentInfo_setUserid(_miqexception* exc, _documentinfo* h, char* text) {
  set(exc, __func__, h, &_DocumentInfo::setUserid, text);
}

void DocumentInfo_setRequestHeader(_miqexception* exc, _documentinfo* h, char* text) {
  set(exc, __func__, h, &_DocumentInfo::setRequest, text);
}

// Despite its ending this is a setter that takes plain text; the functions from DOCUMENT_TEXT
// ending in String are getters that fill a string handle.
void DocumentInfo_setResponseHeaderString(_miqexception* exc, _documentinfo* h, char* text) {
  set(exc, __func__, h, &_DocumentInfo::setHeader, text);
}

int DocumentInfo_port(_miqexception* exc, _documentinfo* h) {
  // On failure the result is 0, as for the response code and the request type, so the exception
  // record is what tells a failure from a real 0.
  return guarded(exc, __func__, 0, [&] { return h->object->port(); });
}

int DocumentInfo_responseCode(_miqexception* exc, _documentinfo* h) {
  return guarded(exc, __func__, 0, [&] { return h->object->responseCode(); });
}

int DocumentInfo_requestType(_miqexception* exc, _documentinfo* h) {
  return guarded(exc, __func__, 0, [&] { return h->object->requestType(); });
}

void DocumentInfo_getValueByKey(_miqexception* exc, _documentinfo* h, char* key,
                                _miqstringlist* out, int which) {
  // Emptied before the guarded part, so a failed lookup leaves a valid empty list. The old pointer
  // is overwritten and not freed, so the list passed in must no longer own any strings.
  out->count = 0;
  out->strings = nullptr;
  guarded(exc, __func__, [&] {
    // The values are gathered in a local list first; out is filled only when the lookup has
    // finished.
    List<LiteString> values;
    h->object->getValueByKey(key, values, which);
    fillStringList(values, out);
  });
}

void DocumentInfo_setBrowserNoCache(_miqexception* exc, _documentinfo* h) {
  clearStatus(exc);
  h->object->setBrowserNoCache();
}

int DocumentInfo_getBrowserNoCache(_miqexception* exc, _documentinfo* h) {
  clearStatus(exc);
  return h->object->getBrowserNoCache();
}
