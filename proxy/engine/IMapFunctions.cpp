/*
 * Turns plain C calls on handles into calls on the map and region objects that the handles hold.
 * Life-cycle calls go to shared handle helpers, given a lambda that builds the object where one is
 * needed; the other calls run inside guarded, where an exception ends as a fixed failure value.
 * One handle type, _imapregion, serves all three shapes, so the shape setters check at run time
 * what the handle really holds. Map calls use h->object directly and need a handle that holds a
 * map, while region calls accept a handle without a region and answer 0 or null, or do nothing.
 */
#include "IMapFunctions.h"

#include "HandleLifeCycle.h"
#include "_IMap.h"
#include "_IMapRegion.h"

namespace {

// The region of a handle as the shape a setter expects; null when it is another shape.
template <typename Shape>
Shape* shape(_imapregion* r) {
  // The cast gives null for another shape and also for a handle whose object is null, so the
  // caller needs just one test for both cases.
  return dynamic_cast<Shape*>(r->object);
}

// Common body of the three shape setters. The arguments are forwarded to the shape's own set, and
// a handle of another shape is left unchanged: IMapCircle_set on a handle holding a polygon does
// nothing and logs nothing.
template <typename Shape, typename... Args>
void setShape(_miqexception* exc, _imapregion* r, const char* function, Args... args) {
  // The function name comes from the exported setter, because __func__ taken here would put
  // setShape in the log. Capturing the arguments by reference is fine since guarded runs the
  // lambda before this call returns.
  guarded(exc, function, [&] {
    if (Shape* s = shape<Shape>(r)) s->set(args...);
  });
}

}  // namespace

_imap* IMap_Create(_miqexception* exc) {
  // __func__ is passed from outside the lambda; inside it, the name would be that of the lambda's
  // call operator.
  return createHandle<_imap>(exc, __func__, [] { return std::make_unique<_IMap>(); });
}

_imap* IMap_CreateOfSize(_miqexception* exc, int n) {
  // The lambda delays construction until createHandle asks for the map, and n is still alive then
  // because the helper is called from this frame.
  return createHandle<_imap>(exc, __func__, [&] { return std::make_unique<_IMap>(n); });
}

void IMap_Initialize(_miqexception* exc, _imap* h) {
  initializeHandle(exc, h, __func__, [] { return std::make_unique<_IMap>(); });
}

void IMap_InitializeOfSize(_miqexception* exc, _imap* h, int n) {
  initializeHandle(exc, h, __func__, [&] { return std::make_unique<_IMap>(n); });
}

void IMap_UnInitialize(_miqexception* exc, _imap* h) {
  uninitializeHandle(exc, h);
}

void IMap_Destroy(_miqexception* exc, _imap* h) {
  destroyHandle(exc, h);
}

void IMap_setSize(_miqexception* exc, _imap* h, int n) {
  guarded(exc, __func__, [&] { h->object->setSize(n); });
}

_IMapRegion* IMap_pRegion(_miqexception* exc, _imap* h, int i) {
  // The result type is written out because the failure value nullptr alone would make Result
  // std::nullptr_t. Calls that fail with 0 or -1 can leave it to be deduced as int.
  return guarded<_IMapRegion*>(exc, __func__, nullptr, [&]() -> _IMapRegion* {
    // pRegion gives the address of the slot, so there are two levels to test: no slot at all, and
    // a slot that holds no region. Both come back as null. The result is the bare region and not a
    // handle, so it does not fit the IMapRegion_ functions.
    _IMapRegion** slot = h->object->pRegion(i);
    return slot ? *slot : nullptr;
  });
}

void IMap_setDefaultURL(_miqexception* exc, _imap* h, char* url) {
  guarded(exc, __func__, [&] { h->object->setDefaultURL(url); });
}

_imapregion* IMap_find(_miqexception* exc, _imap* h, int x, int y) {
  return guarded<_imapregion*>(exc, __func__, nullptr, [&] {
    // The handle is made before the lookup and returned whatever the lookup gives. A miss is
    // therefore a non-null handle with a null object, and a null return means that an exception
    // was stopped, for example a failed allocation.
    auto* region = new _imapregion();
    region->object = h->object->find(x, y);
    return region;
  });
}

// Functions with C linkage cannot be overloaded, so the map's findURL by point and its findURL by
// text are exported under two names.
const char* IMap_findURLAt(_miqexception* exc, _imap* h, int x, int y) {
  return guarded<const char*>(exc, __func__, nullptr, [&] { return h->object->findURL(x, y); });
}

const char* IMap_findURL(_miqexception* exc, _imap* h, char* url) {
  return guarded<const char*>(exc, __func__, nullptr,
                              [&] { return h->object->findURL(static_cast<const char*>(url)); });
}

void IMap_filterRequest(_miqexception* exc, _imap* h, _databufferread* in, _databufferwrite* out) {
  // The map works on the objects inside the two buffer handles, so these are unwrapped here; both
  // must hold a buffer, as h must hold a map.
  guarded(exc, __func__, [&] { h->object->filterRequest(in->object, out->object); });
}

int IMapRegion_inside(_miqexception* exc, _imapregion* r, int x, int y) {
  // A handle without a region answers 0, the same value that a stopped exception gives.
  return guarded(exc, __func__, 0, [&] { return r->object ? r->object->inside(x, y) : 0; });
}

void IMapRegion_setURL(_miqexception* exc, _imapregion* r, char* url) {
  guarded(exc, __func__, [&] {
    // Without a region the URL is dropped silently; a later IMapRegion_url on the same handle
    // still gives null.
    if (r->object) r->object->setURL(url);
  });
}

const char* IMapRegion_url(_miqexception* exc, _imapregion* r) {
  return guarded<const char*>(exc, __func__, nullptr,
                              [&] { return r->object ? r->object->url() : nullptr; });
}

void IMapRegion_UnInitialize(_miqexception* exc, _imapregion* r) {
  uninitializeHandle(exc, r);
}

void IMapRegion_Destroy(_miqexception* exc, _imapregion* r) {
  destroyHandle(exc, r);
}

// The three shapes share the life cycle of their handles.
#define IMAP_SHAPE(Name, Shape)                                                                \
  _imapregion* Name##_CreateEmpty(_miqexception* exc) {                                        \
    return createHandle<_imapregion>(exc, __func__, [] { return std::make_unique<Shape>(); }); \
  }                                                                                            \
  void Name##_Initialize(_miqexception* exc, _imapregion* r) {                                 \
    initializeHandle(exc, r, __func__, [] { return std::make_unique<Shape>(); });              \
  }                                                                                            \
  void Name##_UnInitialize(_miqexception* exc, _imapregion* r) {                               \
    uninitializeHandle(exc, r);                                                                \
  }                                                                                            \
  void Name##_Destroy(_miqexception* exc, _imapregion* r) {                                    \
    destroyHandle(exc, r);                                                                     \
  }

// Each line defines four functions; this one makes IMapRectangle_CreateEmpty, _Initialize,
// _UnInitialize and _Destroy. __func__ is expanded inside each of them, so it carries the
// generated name. The shape matters only to the first two: the last two make the same calls as
// IMapRegion_UnInitialize and IMapRegion_Destroy.
IMAP_SHAPE(IMapRectangle, _IMapRectangle)
IMAP_SHAPE(IMapCircle, _IMapCircle)
IMAP_SHAPE(IMapPolygon, _IMapPolygon)

#undef IMAP_SHAPE

_imapregion* IMapRectangle_Create(_miqexception* exc, char* url, int x1, int y1, int x2, int y2) {
  return createHandle<_imapregion>(
      exc, __func__, [&] { return std::make_unique<_IMapRectangle>(url, x1, y1, x2, y2); });
}

void IMapRectangle_InitializeWithValues(_miqexception* exc, _imapregion* r, char* url, int x1,
                                        int y1, int x2, int y2) {
  // Hands the helper the same construction as IMapRectangle_Create, but for the caller's handle r.
  initializeHandle(exc, r, __func__,
                   [&] { return std::make_unique<_IMapRectangle>(url, x1, y1, x2, y2); });
}

void IMapRectangle_set(_miqexception* exc, _imapregion* r, int x1, int y1, int x2, int y2) {
  setShape<_IMapRectangle>(exc, r, __func__, x1, y1, x2, y2);
}

_imapregion* IMapCircle_Create(_miqexception* exc, char* url, int x, int y, int radius) {
  return createHandle<_imapregion>(
      exc, __func__, [&] { return std::make_unique<_IMapCircle>(url, x, y, radius); });
}

void IMapCircle_InitializeWithValues(_miqexception* exc, _imapregion* r, char* url, int x, int y,
                                     int radius) {
  initializeHandle(exc, r, __func__,
                   [&] { return std::make_unique<_IMapCircle>(url, x, y, radius); });
}

void IMapCircle_set(_miqexception* exc, _imapregion* r, int x, int y, int radius) {
  setShape<_IMapCircle>(exc, r, __func__, x, y, radius);
}

_imapregion* IMapPolygon_Create(_miqexception* exc, char* url, const int* xs, const int* ys,
                                int n) {
  // The arrays are passed on as pointers together with n, so xs and ys must be readable while the
  // polygon is constructed and must fit that count.
  return createHandle<_imapregion>(exc, __func__,
                                   [&] { return std::make_unique<_IMapPolygon>(url, xs, ys, n); });
}

void IMapPolygon_InitializeWithValues(_miqexception* exc, _imapregion* r, char* url, const int* xs,
                                      const int* ys, int n) {
  initializeHandle(exc, r, __func__,
                   [&] { return std::make_unique<_IMapPolygon>(url, xs, ys, n); });
}

void IMapPolygon_set(_miqexception* exc, _imapregion* r, const int* xs, const int* ys, int n) {
  // Only the two pointers and the count are copied into setShape's parameters, not the coordinates
  // themselves.
  setShape<_IMapPolygon>(exc, r, __func__, xs, ys, n);
}
