// _ParseMime: keyed access to the header lines of one HTTP head (request or response) held as
// text, with replacing and removing a header and getting the head back as text. The engine's
// login check removes "Proxy-Authorization" with it; the HTTP generator adds a missing
// "Content-Type".
//
// Header names are compared ignoring case and only recognised at the start of a header line.
// Every header line is kept, in its place and as written; a changed header takes the place of
// its first occurrence, a new one goes last, and the rebuilt head ends every line with CR LF.
// No lock: one object is used by one thread.
#pragma once

#include <string>
#include <vector>

#include "List.h"
#include "LiteString.h"
#include "MimeObject.h"
#include "Skiplist.h"
#include "UpqExport.h"

class UPQ_EXPORT _ParseMime {
 public:
  explicit _ParseMime(const LiteString& text);
  explicit _ParseMime(const char* text);
  _ParseMime(const _ParseMime&) = delete;
  _ParseMime& operator=(const _ParseMime&) = delete;

  // The value of the last line named `name`, as written (lowered = 0) or lower-cased; the
  // empty text when there is none. Valid until that header changes or the object goes.
  const char* getByKey(const char* name, int lowered);
  // All values of `name`, newest first; null when there is none. The list is the object's.
  List<LiteString>* getAllByKey(const char* name, int lowered);

  const char* getContentLength(int lowered) { return getByKey("Content-Length", lowered); }
  const char* getFrom(int lowered) { return getByKey("From", lowered); }
  const char* getHost(int lowered) { return getByKey("Host", lowered); }
  const char* getUserAgent(int lowered) { return getByKey("User-Agent", lowered); }
  const char* getContentType(int lowered) { return getByKey("Content-Type", lowered); }
  const char* getExpires(int lowered) { return getByKey("Expires", lowered); }
  const char* getLastModified(int lowered) { return getByKey("Last-Modified", lowered); }

  // Replaces every line named `name` by one line "name: value", or removes them all when
  // value is null, and rebuilds the text. Line ends inside name or value become blanks, so a
  // caller cannot slip further header lines in.
  void putByKey(const char* name, const char* value);
  // The head as passed in, or as last rebuilt.
  const char* getRawMime() const { return raw_; }

 private:
  void parseRawMime();
  void reCreateRawMime();
  // The entry of the key (lower-cased name with its colon), collected from the header lines
  // on first demand; null when no line has that name.
  MimeObject* findInSkiplist(const std::string& key);
  static std::string keyOf(const char* name);
  static int compareKey(const char* key, const MimeObject* object);

  std::string firstLine_;
  LiteString raw_;
  // Every header line as written (continuation lines included), in order.
  std::vector<std::string> lines_;
  Skiplist<MimeObject, const char*> index_{compareKey};
};
