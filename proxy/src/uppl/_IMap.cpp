/*
 * Maps a clicked point to a URL and puts that URL into a request line. filterRequest cuts the URL
 * out of the line, findURL reads the point after its last "?", and find asks the regions in slot
 * order, so where regions overlap the lower slot wins.
 */
#include "_IMap.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_IMapRegion.h"

namespace {

// A decimal int at text, range-checked; `end` receives the character after it.
bool parseInt(const char* text, const char*& end, int& value) {
  char* stop = nullptr;
  errno = 0;
  long v = std::strtol(text, &stop, 10);
  // stop equals text when there was no digit to read; end and value are set only on success.
  if (stop == text || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  end = stop;
  return true;
}

}  // namespace

_IMap::_IMap(int n) {
  setSize(n);
}

_IMap::~_IMap() {
  delete[] slots_;
  delete[] defaultURL_;
}

void _IMap::setSize(int n) {
  delete[] slots_;
  count_ = n > 0 ? n : 0;
  // The parentheses set the slots to null, which find relies on to skip unfilled ones.
  slots_ = count_ ? new _IMapRegion*[count_]() : nullptr;
}

_IMapRegion** _IMap::pRegion(int i) {
  return i >= 0 && i < count_ ? &slots_[i] : nullptr;
}

void _IMap::setDefaultURL(const char* url) {
  delete[] defaultURL_;
  defaultURL_ = nullptr;
  if (!url) return;
  defaultURL_ = new char[std::strlen(url) + 1];
  std::strcpy(defaultURL_, url);
}

_IMapRegion* _IMap::find(int x, int y) {
  for (int i = 0; i < count_; ++i) {
    if (slots_[i] && slots_[i]->inside(x, y)) return slots_[i];
  }
  return nullptr;
}

const char* _IMap::findURL(int x, int y) {
  _IMapRegion* region = find(x, y);
  return region ? region->url() : defaultURL_;
}

const char* _IMap::findURL(const char* url) {
  const char* query = url ? std::strrchr(url, '?') : nullptr;
  if (!query) return defaultURL_;
  const char* p = query + 1;
  int x = 0;
  int y = 0;
  // For "/map?12,34" the first call leaves p at the comma and the second reads 34. Text after the
  // second number is ignored.
  if (!parseInt(p, p, x) || *p != ',' || !parseInt(p + 1, p, y)) return defaultURL_;
  return findURL(x, y);
}

void _IMap::filterRequest(_DataBufferRead* in, _DataBufferWrite* out) {
  _DocumentInfo* facts = in->docInfo(1);
  std::string head = facts->request();
  size_t first = head.find(' ');
  size_t second = first == std::string::npos ? first : head.find(' ', first + 1);
  if (second != std::string::npos) {
    std::string url = head.substr(first + 1, second - first - 1);
    if (const char* target = findURL(url.c_str())) {
      // Only the part between the first two spaces is replaced, so the method and the version
      // stay.
      head.replace(first + 1, second - first - 1, target);
    }
  }
  out->docInfo()->setRequest(head.c_str());
  out->writeRemaining(*in);
}
