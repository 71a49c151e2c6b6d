/*
 * Puts a plain C interface over _ParseMime: a handle is created or initialized from the text of a
 * head, queried by header name, and given up again. The calls reach the C++ object through
 * h->object, so the handle must hold one by then. Reads come in two forms, one filling a caller's
 * buffer through copyText, the other a _miqstring through MIQ_assignString. Their work runs in a
 * lambda handed to guarded, together with the exception record and the value -1.
 */
#include "ParseMimeFunctions.h"

#include "HandleLifeCycle.h"
#include "InterfaceText.h"
#include "MIQStringFunctions.h"
#include "_ParseMime.h"

_parsemime* ParseMime_Create(_miqexception* exc, const char* text) {
  // __func__ stands outside the lambda on purpose: inside, it would name the lambda's call
  // operator instead of the exported function. Null text is read as an empty head.
  return createHandle<_parsemime>(exc, __func__,
                                  [&] { return std::make_unique<_ParseMime>(text ? text : ""); });
}

void ParseMime_Initialize(_miqexception* exc, _parsemime* h, const char* text) {
  initializeHandle(exc, h, __func__,
                   [&] { return std::make_unique<_ParseMime>(text ? text : ""); });
}

void ParseMime_UnInitialize(_miqexception* exc, _parsemime* h) {
  uninitializeHandle(exc, h);
}

void ParseMime_Destroy(_miqexception* exc, _parsemime* h) {
  destroyHandle(exc, h);
}

int ParseMime_getRawMime(_miqexception* exc, _parsemime* h, char* buf, int size) {
  return guarded(exc, __func__, -1, [&] { return copyText(h->object->getRawMime(), buf, size); });
}

int ParseMime_getRawMimeString(_miqexception* exc, _parsemime* h, _miqstring* out) {
  return guarded(exc, __func__, -1, [&] { return MIQ_assignString(out, h->object->getRawMime()); });
}

int ParseMime_getByKey(_miqexception* exc, _parsemime* h, char* name, char* buf, int size,
                       int lowered) {
  return guarded(exc, __func__, -1,
                 [&] { return copyText(h->object->getByKey(name, lowered), buf, size); });
}

int ParseMime_getByKeyString(_miqexception* exc, _parsemime* h, char* name, _miqstring* out,
                             int lowered) {
  return guarded(exc, __func__, -1,
                 [&] { return MIQ_assignString(out, h->object->getByKey(name, lowered)); });
}

int ParseMime_getAllByKey(_miqexception* exc, _parsemime* h, char* name, _miqstringlist* out,
                          int lowered) {
  // The list is emptied before the lookup, so it is already valid when the header is absent or the
  // lookup fails. Earlier contents are overwritten, not released, and out itself must not be null.
  out->count = 0;
  out->strings = nullptr;
  // The value passed here is 0 rather than -1, because the result is a count.
  return guarded(exc, __func__, 0, [&] {
    if (List<LiteString>* values = h->object->getAllByKey(name, lowered)) {
      fillStringList(*values, out);
    }
    return out->count;
  });
}

void ParseMime_putByKey(_miqexception* exc, _parsemime* h, char* name, char* value) {
  guarded(exc, __func__, [&] { h->object->putByKey(name, value); });
}

// The name is pasted into both function names and the method call: getHost makes ParseMime_getHost
// and ParseMime_getHostString, both calling h->object->getHost(lowered).
#define PARSEMIME_SHORTCUT(Name)                                                                  \
  int ParseMime_##Name(_miqexception* exc, _parsemime* h, char* buf, int size, int lowered) {     \
    return guarded(exc, __func__, -1,                                                             \
                   [&] { return copyText(h->object->Name(lowered), buf, size); });                \
  }                                                                                               \
  int ParseMime_##Name##String(_miqexception* exc, _parsemime* h, _miqstring* out, int lowered) { \
    return guarded(exc, __func__, -1,                                                             \
                   [&] { return MIQ_assignString(out, h->object->Name(lowered)); });              \
  }

// This list has to match the one in the header, whose declarations give these functions their C
// linkage and export.
PARSEMIME_SHORTCUT(getContentLength)
PARSEMIME_SHORTCUT(getFrom)
PARSEMIME_SHORTCUT(getHost)
PARSEMIME_SHORTCUT(getUserAgent)
PARSEMIME_SHORTCUT(getContentType)
PARSEMIME_SHORTCUT(getExpires)
PARSEMIME_SHORTCUT(getLastModified)

#undef PARSEMIME_SHORTCUT
