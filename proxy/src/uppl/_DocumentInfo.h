// _DocumentInfo: what is known about one request or response travelling through the proxy:
// who asked (client text and user id), the request head as the browser sent it or a request
// editor rewrote it, the response head, a free text for the owner, and the values parsed from
// the heads on first demand. Every data buffer owns one; the engine copies it from stage to
// stage with operator=.
//
// Every operation but the four flag operations holds the object's lock for its whole work,
// so values are parsed once and never seen half-written. Texts are returned as pointers into
// the object, read after the lock is released: they stay valid until that value changes, so a
// caller must not read one while another thread replaces the head it comes from. An unset
// text reads as the empty text ("/" for the path).
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "AMutex.h"
#include "List.h"
#include "LiteString.h"
#include "UpqExport.h"

class UPQ_EXPORT _DocumentInfo {
 public:
  enum { REQUESTTYPE_UNKNOWN = 0, REQUESTTYPE_PROXY = 1, REQUESTTYPE_SERVER = 2 };

  _DocumentInfo() = default;
  _DocumentInfo(const _DocumentInfo&) = delete;
  // Copies every field but the data text, which keeps its value. Takes both locks, the one at
  // the lower address first, so two threads copying a pair of objects crosswise cannot
  // deadlock. Assigning an object to itself changes nothing.
  _DocumentInfo& operator=(_DocumentInfo& other);

  // Each replaces its text with a copy; null unsets it.
  void setClient(const char* text);
  void setUserid(const char* text);
  void setData(const char* text);
  // Replaces the request head and forgets everything parsed from the old one.
  void setRequest(const char* head);
  // Replaces the response head and forgets what was parsed from it, but only when the text
  // looks like a status line: at least 12 characters beginning with "HTTP". Anything else is
  // ignored.
  void setHeader(const char* head);

  const char* client();
  const char* userid();
  const char* data();
  const char* request();
  const char* header();
  // The client text after its first blank (the peer's address); empty without a blank.
  const char* clientNumber();

  // From the request line: the method (lower case); the URL (the second word); its scheme,
  // host (both lower case; an IPv6 address literal without its brackets), port (0 when the
  // URL has none), path and query (from its "?").
  const char* method();
  const char* protocol();
  const char* server();
  int port();
  const char* path();
  const char* query();
  const char* URL();
  // REQUESTTYPE_PROXY for an absolute URL, REQUESTTYPE_SERVER for one that starts with "/".
  int requestType();
  // The response head's "Content-Type" (lower case) and the request head's "User-Agent" (as
  // written): the first header line of that name, ignoring case.
  const char* contentType();
  const char* userAgent();
  // The number of the status line; 0 without a response head or a readable number.
  int responseCode();

  // Replaces `out` with the value of every header line named `key` (a trailing ':' of the
  // key is ignored) in the response head (which = 0) or the request head (which = 1), in
  // order; returns their number. Any other `which` gives 0 and an empty list.
  int getValueByKey(const char* key, List<LiteString>& out, int which);

  void setRequestHeader(const char* head) { setRequest(head); }
  void setResponseHeader(const char* head) { setHeader(head); }
  const char* requestHeader() { return request(); }
  const char* responseHeader() { return header(); }
  void setBrowserNoCache() { browserNoCache_ = 1; }
  int getBrowserNoCache() const { return browserNoCache_; }
  void setCached() { cached_ = 1; }
  int wasCached() const { return cached_; }

 private:
  // Fill the values parsed from each head once, under the lock.
  void parseRequest();
  void parseResponse();
  void parseURL(std::string_view url);
  void forgetRequestValues();
  void forgetResponseValues();
  // Replaces one text under the lock.
  void setText(std::string& field, const char* text);
  const char* getText(const std::string& field);

  std::atomic<int> cached_{0};
  std::string client_;
  std::string userid_;
  std::string request_;
  std::string header_;
  std::string data_;

  bool requestParsed_ = false;
  std::string method_;
  std::string protocol_;
  std::string server_;
  std::string path_;
  std::string query_;
  std::string url_;
  int port_ = 0;
  std::string userAgent_;
  int requestType_ = REQUESTTYPE_UNKNOWN;

  bool responseParsed_ = false;
  std::string contentType_;
  int responseCode_ = 0;

  std::atomic<int> browserNoCache_{0};
  AMutex lock_;
};
