/*
 * Lets plain function callers create, refill, query and empty a handle whose object field points
 * to a C++ descriptor. The initialisers build the new descriptor first and swap it in through
 * replace, which deletes the old one. Construction and readiness calls run inside guarded, while
 * the plain accessors clear the status themselves.
 */
#include "MEGMetaFunctions.h"

#include <memory>

#include "InterfaceGuard.h"
#include "MEGMetaKind.h"

namespace {

// The argument is complete before this runs, so a constructor that throws leaves the old
// descriptor in place. A null argument just empties the handle.
void replace(_megmeta* h, std::unique_ptr<_MEGMeta> descriptor) {
  delete h->object;
  h->object = descriptor.release();
}

template <typename Descriptor>
void initialize(_miqexception* exc, const char* function, _megmeta* h, const char* ruleData,
                _databufferread* r) {
  // Without a reader handle the descriptor is built with a null reader.
  guarded(exc, function,
          [&] { replace(h, std::make_unique<Descriptor>(ruleData, r ? r->object : nullptr)); });
}

}  // namespace

// The handle takes over the descriptor: a later replace or destroy deletes it.
_megmeta* MEGMeta_CreateInternal(_MEGMeta* descriptor) {
  return guarded<_megmeta*>(nullptr, __func__, nullptr, [&] {
    return new _megmeta{descriptor, nullptr};
  });
}

void MEGMeta_DestroyInternal(_megmeta* h) {
  delete h->object;
  delete h;
}

void GeneratorMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData,
                              _databufferread* r) {
  initialize<_GeneratorMeta>(exc, __func__, h, ruleData, r);
}

void EditorMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData,
                           _databufferread* r) {
  initialize<_EditorMeta>(exc, __func__, h, ruleData, r);
}

void RequestEditorMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData,
                                  _databufferread* r) {
  initialize<_RequestEditorMeta>(exc, __func__, h, ruleData, r);
}

void MonitorMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData,
                            _databufferread* r) {
  initialize<_MonitorMeta>(exc, __func__, h, ruleData, r);
}

void PeriodicMeta_Initialize(_miqexception* exc, _megmeta* h, const char* ruleData) {
  guarded(exc, __func__, [&] { replace(h, std::make_unique<_PeriodicMeta>(ruleData)); });
}

void MEGMeta_Uninitialize(_miqexception* exc, _megmeta* h) {
  clearStatus(exc);
  replace(h, nullptr);
}

// Needs a handle that holds a descriptor.
int MEGMeta_type(_miqexception* exc, _megmeta* h) {
  clearStatus(exc);
  return h->object->type();
}

int MEGMeta_ready(_miqexception* exc, _megmeta* h) {
  return guarded(exc, __func__, -1, [&] { return h->object->ready(); });
}

int MEGMeta_isReady(_miqexception* exc, _megmeta* h) {
  return guarded(exc, __func__, -1, [&] { return h->object->isReady(); });
}

const char* MEGMeta_ruleData(_miqexception* exc, _megmeta* h) {
  clearStatus(exc);
  const char* data = h->object->ruleData();
  return data ? data : "";
}

// The handle keeps ownership, so the pointer lasts only until the descriptor is replaced or
// destroyed.
_MEGMeta* MEGMeta_UnWrap(_miqexception* exc, _megmeta* h) {
  clearStatus(exc);
  return h->object;
}

// After this, destroying the handle leaves the descriptor alive for whoever else holds it.
void MEGMeta_ClearReal(_miqexception* exc, _megmeta* h) {
  clearStatus(exc);
  h->object = nullptr;
}
