// Server-side image maps for plug-ins (_IMap and its regions). Region handles made by the
// Create functions hold their region; the interface offers no way to put a region into a map.
#pragma once

#include "UpqmeglExport.h"
#include "UtilityHandles.h"

extern "C" {
UPQMEGL_EXPORT _imap* IMap_Create(_miqexception* exc);
// n goes to the map's constructor; IMap_setSize passes its n to a map that exists already.
UPQMEGL_EXPORT _imap* IMap_CreateOfSize(_miqexception* exc, int n);
// Gives a default map to a handle that the caller already has, where IMap_Create returns a new
// handle.
UPQMEGL_EXPORT void IMap_Initialize(_miqexception* exc, _imap* h);
UPQMEGL_EXPORT void IMap_InitializeOfSize(_miqexception* exc, _imap* h, int n);
UPQMEGL_EXPORT void IMap_UnInitialize(_miqexception* exc, _imap* h);
UPQMEGL_EXPORT void IMap_Destroy(_miqexception* exc, _imap* h);
// exc may be null here, as the guard clears the status record only when there is one. h must hold
// a map, in this call and in the map calls below.
UPQMEGL_EXPORT void IMap_setSize(_miqexception* exc, _imap* h, int n);
// The region in slot i (the map's); null for an empty slot or an i out of range.
UPQMEGL_EXPORT _IMapRegion* IMap_pRegion(_miqexception* exc, _imap* h, int i);
// A stopped exception shows only in the log: the function returns nothing and exc stays at its
// cleared value.
UPQMEGL_EXPORT void IMap_setDefaultURL(_miqexception* exc, _imap* h, char* url);
// A new handle (the caller's) holding the map's region at the point, or null.
UPQMEGL_EXPORT _imapregion* IMap_find(_miqexception* exc, _imap* h, int x, int y);
// Passes on what the map's lookup returns, without making a copy for the caller; null when an
// exception was stopped.
UPQMEGL_EXPORT const char* IMap_findURLAt(_miqexception* exc, _imap* h, int x, int y);
UPQMEGL_EXPORT const char* IMap_findURL(_miqexception* exc, _imap* h, char* url);
// h, in and out must all hold their objects before the call.
UPQMEGL_EXPORT void IMap_filterRequest(_miqexception* exc, _imap* h, _databufferread* in,
                                       _databufferwrite* out);

// Also 0 for a handle without a region, such as the one IMap_find returns when it finds nothing.
UPQMEGL_EXPORT int IMapRegion_inside(_miqexception* exc, _imapregion* r, int x, int y);
// No effect on a handle without a region.
UPQMEGL_EXPORT void IMapRegion_setURL(_miqexception* exc, _imapregion* r, char* url);
// Null for a handle without a region, which makes this a simple way to read the result of
// IMap_find without testing the handle's content first.
UPQMEGL_EXPORT const char* IMapRegion_url(_miqexception* exc, _imapregion* r);
UPQMEGL_EXPORT void IMapRegion_UnInitialize(_miqexception* exc, _imapregion* r);
UPQMEGL_EXPORT void IMapRegion_Destroy(_miqexception* exc, _imapregion* r);

// Empty means a default rectangle, not a missing one: the handle holds an _IMapRectangle, so
// IMapRectangle_set and IMapRegion_setURL can fill it in afterwards.
UPQMEGL_EXPORT _imapregion* IMapRectangle_CreateEmpty(_miqexception* exc);
UPQMEGL_EXPORT void IMapRectangle_Initialize(_miqexception* exc, _imapregion* r);
UPQMEGL_EXPORT _imapregion* IMapRectangle_Create(_miqexception* exc, char* url, int x1, int y1,
                                                 int x2, int y2);
UPQMEGL_EXPORT void IMapRectangle_InitializeWithValues(_miqexception* exc, _imapregion* r,
                                                       char* url, int x1, int y1, int x2, int y2);
// Takes effect only when r holds a rectangle. For another shape or no region nothing changes, and
// neither exc nor a return value tells the caller.
UPQMEGL_EXPORT void IMapRectangle_set(_miqexception* exc, _imapregion* r, int x1, int y1, int x2,
                                      int y2);
UPQMEGL_EXPORT void IMapRectangle_UnInitialize(_miqexception* exc, _imapregion* r);
UPQMEGL_EXPORT void IMapRectangle_Destroy(_miqexception* exc, _imapregion* r);

UPQMEGL_EXPORT _imapregion* IMapCircle_CreateEmpty(_miqexception* exc);
UPQMEGL_EXPORT void IMapCircle_Initialize(_miqexception* exc, _imapregion* r);
UPQMEGL_EXPORT _imapregion* IMapCircle_Create(_miqexception* exc, char* url, int x, int y,
                                              int radius);
// For a handle supplied by the caller; url, centre and radius are given at construction, so no
// later set is needed.
UPQMEGL_EXPORT void IMapCircle_InitializeWithValues(_miqexception* exc, _imapregion* r, char* url,
                                                    int x, int y, int radius);
// Changes the position and radius of a circle and leaves the URL to IMapRegion_setURL; ignored
// when r holds another shape.
UPQMEGL_EXPORT void IMapCircle_set(_miqexception* exc, _imapregion* r, int x, int y, int radius);
UPQMEGL_EXPORT void IMapCircle_UnInitialize(_miqexception* exc, _imapregion* r);
UPQMEGL_EXPORT void IMapCircle_Destroy(_miqexception* exc, _imapregion* r);

UPQMEGL_EXPORT _imapregion* IMapPolygon_CreateEmpty(_miqexception* exc);
UPQMEGL_EXPORT void IMapPolygon_Initialize(_miqexception* exc, _imapregion* r);
// xs and ys are separate arrays that share the one count n, so a triangle is passed as two arrays
// of three numbers with n = 3.
UPQMEGL_EXPORT _imapregion* IMapPolygon_Create(_miqexception* exc, char* url, const int* xs,
                                               const int* ys, int n);
UPQMEGL_EXPORT void IMapPolygon_InitializeWithValues(_miqexception* exc, _imapregion* r, char* url,
                                                     const int* xs, const int* ys, int n);
// Ignored unless r holds a polygon; the arrays follow the same layout as for IMapPolygon_Create.
UPQMEGL_EXPORT void IMapPolygon_set(_miqexception* exc, _imapregion* r, const int* xs,
                                    const int* ys, int n);
UPQMEGL_EXPORT void IMapPolygon_UnInitialize(_miqexception* exc, _imapregion* r);
UPQMEGL_EXPORT void IMapPolygon_Destroy(_miqexception* exc, _imapregion* r);
}
