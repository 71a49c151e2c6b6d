// _IMap: a server-side image map: a table of region slots, each with its target URL, and a
// default URL. A click on a picture marked as a map arrives as "?x,y" after its URL; the map
// finds the target, and filterRequest rewrites the clicked URL into it as a request editor.
#pragma once

#include "UpqExport.h"

class _DataBufferRead;
class _DataBufferWrite;
class _IMapRegion;

class UPQ_EXPORT _IMap {
 public:
  _IMap() = default;
  explicit _IMap(int n);
  // Frees the table and the default URL; the regions belong to whoever made them.
  ~_IMap();
  _IMap(const _IMap&) = delete;
  _IMap& operator=(const _IMap&) = delete;

  // Replaces the table by n empty slots (the regions in it are not destroyed).
  void setSize(int n);
  int size() const { return count_; }
  // Slot i, to store or read a region pointer; null when i is out of range.
  _IMapRegion** pRegion(int i);
  void setDefaultURL(const char* url);

  // The first filled slot whose region holds the point; null when none.
  _IMapRegion* find(int x, int y);
  // That region's URL, else the default URL (null when there is none).
  const char* findURL(int x, int y);
  // The target of the "x,y" after the last "?" of url; the default URL when it has none.
  const char* findURL(const char* url);
  // Rewrites the request line's URL into its target, then passes the rest of `in` on. A
  // request without a target goes on as it was.
  void filterRequest(_DataBufferRead* in, _DataBufferWrite* out);

 private:
  _IMapRegion** slots_ = nullptr;
  int count_ = 0;
  char* defaultURL_ = nullptr;
};
