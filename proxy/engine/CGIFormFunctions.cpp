/*
 * C entry points through which plug-ins use a _CGIForm by way of a _cgiform handle. The creating
 * and initializing calls hand a small factory to the handle helpers, and the loading and reading
 * calls run on h->object inside guarded, with null or 0 as the fallback result. A form is loaded
 * first and then read by index or by name.
 */
#include "CGIFormFunctions.h"

#include "HandleLifeCycle.h"
#include "_CGIForm.h"

// The form is built in the lambda, so its constructor runs inside createHandle and not before it.
_cgiform* CGIForm_CreateEmpty(_miqexception* exc) {
  return createHandle<_cgiform>(exc, __func__, [] { return std::make_unique<_CGIForm>(); });
}

// Here the caller supplies the handle and the helper fills it, where the create calls return a new
// one.
void CGIForm_InitializeEmpty(_miqexception* exc, _cgiform* h) {
  initializeHandle(exc, h, __func__, [] { return std::make_unique<_CGIForm>(); });
}

_cgiform* CGIForm_Create(_miqexception* exc, char* text) {
  return createHandle<_cgiform>(exc, __func__, [&] { return std::make_unique<_CGIForm>(text); });
}

void CGIForm_Initialize(_miqexception* exc, _cgiform* h, char* text) {
  initializeHandle(exc, h, __func__, [&] { return std::make_unique<_CGIForm>(text); });
}

void CGIForm_UnInitialize(_miqexception* exc, _cgiform* h) {
  uninitializeHandle(exc, h);
}

void CGIForm_Destroy(_miqexception* exc, _cgiform* h) {
  destroyHandle(exc, h);
}

// h->object is used without a test, so the handle must hold a form by now; the same goes for the
// calls below.
const char* CGIForm_loadRaw(_miqexception* exc, _cgiform* h, char* text) {
  return guarded<const char*>(exc, __func__, nullptr, [&] { return h->object->loadRaw(text); });
}

const char* CGIForm_loadGetForm(_miqexception* exc, _cgiform* h, char* query) {
  return guarded<const char*>(exc, __func__, nullptr,
                              [&] { return h->object->loadGetForm(query); });
}

const char* CGIForm_loadPutForm(_miqexception* exc, _cgiform* h, char* contentLength) {
  return guarded<const char*>(exc, __func__, nullptr,
                              [&] { return h->object->loadPutForm(contentLength); });
}

const char* CGIForm_loadArgForm(_miqexception* exc, _cgiform* h, int argc, char** argv) {
  return guarded<const char*>(exc, __func__, nullptr,
                              [&] { return h->object->loadArgForm(argc, argv); });
}

// The fallback is 0, the same number an empty form would give, so the count alone does not tell
// the two apart.
int CGIForm_getNumInterpreted(_miqexception* exc, _cgiform* h) {
  return guarded(exc, __func__, 0, [&] { return h->object->getNumInterpreted(); });
}

const char* CGIForm_getInterpretedIndex(_miqexception* exc, _cgiform* h, int i) {
  return guarded<const char*>(exc, __func__, nullptr, [&] { return h->object->getInterpreted(i); });
}

// The cast to const char* names the overload that looks a field up by name, as against the one
// that takes an index.
const char* CGIForm_getInterpretedKey(_miqexception* exc, _cgiform* h, char* name) {
  return guarded<const char*>(exc, __func__, nullptr, [&] {
    return h->object->getInterpreted(static_cast<const char*>(name));
  });
}

const char* CGIForm_getRaw(_miqexception* exc, _cgiform* h) {
  return guarded<const char*>(exc, __func__, nullptr, [&] { return h->object->getRaw(); });
}
