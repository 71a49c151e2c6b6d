/*
 * Stores the two heads as text and takes them apart on the first getter call that needs a value. A
 * parsed flag for each head guards that work; replacing a head clears its flag and its values
 * under the same lock, so the next getter parses afresh. The parse helpers take no lock themselves
 * and rely on the calling getter's.
 */
#include "_DocumentInfo.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "AsciiLower.h"
#include "HostAndPort.h"
#include "HttpHeadLines.h"

namespace {

using Guard = std::lock_guard<AMutex>;

// A status line's code: the text from the first blank to the next; a span of more than 10
// characters (its blank counted) is no code.
int statusCode(std::string_view statusLine) {
  size_t blank = statusLine.find(' ');
  if (blank == std::string_view::npos) return 0;
  size_t end = statusLine.find(' ', blank + 1);
  if (end == std::string_view::npos) end = statusLine.size();
  // "HTTP/1.1 200 OK" has its blanks at 8 and 12, a span of 4, and atoi skips the leading blank of
  // " 200" to give 200.
  if (end - blank > 10) return 0;
  return std::atoi(std::string(statusLine.substr(blank, end - blank)).c_str());
}

// The decimal digits that start the text; 0 when there are none or they do not fit an int.
int leadingNumber(std::string_view text) {
  // An unsigned value makes from_chars reject a minus sign, and trailing text is ignored: "81x"
  // gives 81, "-1" gives 0.
  unsigned value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && value <= INT_MAX ? static_cast<int>(value) : 0;
}

}  // namespace

_DocumentInfo& _DocumentInfo::operator=(_DocumentInfo& other) {
  // Without this return the same mutex would be locked twice below.
  if (&other == this) return *this;
  // std::less orders pointers to unrelated objects consistently, which the plain operator does not
  // promise.
  bool thisFirst = std::less<const _DocumentInfo*>()(this, &other);
  Guard first(thisFirst ? lock_ : other.lock_);
  Guard second(thisFirst ? other.lock_ : lock_);
  cached_ = other.cached_.load();
  client_ = other.client_;
  userid_ = other.userid_;
  request_ = other.request_;
  header_ = other.header_;
  // The flags travel with the parsed values, so a head already parsed in the source is not parsed
  // again here.
  requestParsed_ = other.requestParsed_;
  method_ = other.method_;
  protocol_ = other.protocol_;
  server_ = other.server_;
  path_ = other.path_;
  query_ = other.query_;
  url_ = other.url_;
  port_ = other.port_;
  userAgent_ = other.userAgent_;
  requestType_ = other.requestType_;
  responseParsed_ = other.responseParsed_;
  contentType_ = other.contentType_;
  responseCode_ = other.responseCode_;
  browserNoCache_ = other.browserNoCache_.load();
  return *this;
}

void _DocumentInfo::setText(std::string& field, const char* text) {
  Guard guard(lock_);
  field = text ? text : "";
}

const char* _DocumentInfo::getText(const std::string& field) {
  Guard guard(lock_);
  return field.c_str();
}

void _DocumentInfo::setClient(const char* text) {
  setText(client_, text);
}

void _DocumentInfo::setUserid(const char* text) {
  setText(userid_, text);
}

void _DocumentInfo::setData(const char* text) {
  setText(data_, text);
}

void _DocumentInfo::setRequest(const char* head) {
  Guard guard(lock_);
  request_ = head ? head : "";
  forgetRequestValues();
}

void _DocumentInfo::setHeader(const char* head) {
  std::string_view text = head ? head : "";
  // "HTTP/1.1 200" is exactly 12 characters, so a status line without a reason text passes. Null
  // turns into the empty text and is ignored too, so this method cannot unset the head.
  if (text.size() < 12 || !text.starts_with("HTTP")) return;
  Guard guard(lock_);
  header_ = text;
  forgetResponseValues();
}

const char* _DocumentInfo::client() {
  return getText(client_);
}

const char* _DocumentInfo::userid() {
  return getText(userid_);
}

const char* _DocumentInfo::data() {
  return getText(data_);
}

const char* _DocumentInfo::request() {
  return getText(request_);
}

const char* _DocumentInfo::header() {
  return getText(header_);
}

const char* _DocumentInfo::clientNumber() {
  Guard guard(lock_);
  // "pc7 peer9" gives "peer9"; the result points into client_, not at a copy.
  size_t blank = client_.find(' ');
  return blank == std::string::npos ? "" : client_.c_str() + blank + 1;
}

const char* _DocumentInfo::method() {
  Guard guard(lock_);
  parseRequest();
  return method_.c_str();
}

const char* _DocumentInfo::protocol() {
  Guard guard(lock_);
  parseRequest();
  return protocol_.c_str();
}

const char* _DocumentInfo::server() {
  Guard guard(lock_);
  parseRequest();
  return server_.c_str();
}

int _DocumentInfo::port() {
  Guard guard(lock_);
  parseRequest();
  return port_;
}

const char* _DocumentInfo::path() {
  Guard guard(lock_);
  parseRequest();
  return path_.empty() ? "/" : path_.c_str();
}

const char* _DocumentInfo::query() {
  Guard guard(lock_);
  parseRequest();
  return query_.c_str();
}

const char* _DocumentInfo::URL() {
  Guard guard(lock_);
  parseRequest();
  return url_.c_str();
}

int _DocumentInfo::requestType() {
  Guard guard(lock_);
  parseRequest();
  return requestType_;
}

const char* _DocumentInfo::userAgent() {
  Guard guard(lock_);
  parseRequest();
  return userAgent_.c_str();
}

const char* _DocumentInfo::contentType() {
  Guard guard(lock_);
  parseResponse();
  return contentType_.c_str();
}

int _DocumentInfo::responseCode() {
  Guard guard(lock_);
  parseResponse();
  return responseCode_;
}

int _DocumentInfo::getValueByKey(const char* key, List<LiteString>& out, int which) {
  out.clear();
  Guard guard(lock_);
  if (which != 0 && which != 1) return 0;
  HttpHeadLines lines(which == 0 ? header_ : request_);
  std::string_view name = key ? key : "";
  for (std::string_view line; lines.next(line);) {
    if (HttpHeadLines::hasName(line, name)) out.emplace_back(HttpHeadLines::value(line).c_str());
  }
  return static_cast<int>(out.size());
}

void _DocumentInfo::parseRequest() {
  if (requestParsed_) return;
  // Set before parsing, so a head that yields nothing is not parsed again on each call; its values
  // keep their defaults.
  requestParsed_ = true;
  HttpHeadLines lines(request_);
  std::string_view line = lines.firstLine();
  size_t blank = line.find(' ');
  if (blank != std::string_view::npos) {
    method_ = asciiLower(line.substr(0, blank));
    size_t second = line.find(' ', blank + 1);
    // Without a second blank the URL is not taken: the type stays unknown, while the method is
    // kept.
    if (second != std::string_view::npos) parseURL(line.substr(blank + 1, second - blank - 1));
  }
  userAgent_ = HttpHeadLines::firstValue(request_, "User-Agent");
}

void _DocumentInfo::parseURL(std::string_view url) {
  requestType_ = REQUESTTYPE_PROXY;
  url_ = url;
  size_t pathStart = 0;
  if (url.starts_with('/')) {
    requestType_ = REQUESTTYPE_SERVER;
  } else {
    size_t scheme = url.find("://");
    // A URL with neither a leading slash nor a scheme keeps its text and the proxy type, but its
    // host, path and query stay empty and its port 0.
    if (scheme == std::string_view::npos) return;
    protocol_ = asciiLower(url.substr(0, scheme));
    size_t hostStart = scheme + 3;
    // The host ends where the path or, without a path, the query begins.
    pathStart = std::min(url.find_first_of("/?", hostStart), url.size());
    std::string host = asciiLower(url.substr(hostStart, pathStart - hostStart));
    size_t at = host.find('@');
    if (at != std::string::npos) host.erase(0, at + 1);
    HostAndPort split = SplitHostAndPort(host);
    port_ = leadingNumber(split.port);
    server_ = split.host;
  }
  size_t pathEnd = url.size();
  size_t question = url.find('?', pathStart);
  if (question != std::string_view::npos) {
    query_ = url.substr(question);
    pathEnd = question;
  }
  // With neither path nor query, pathStart is the URL's size; substr accepts that and gives the
  // empty text, which path() reports as "/".
  path_ = url.substr(pathStart, pathEnd - pathStart);
}

void _DocumentInfo::parseResponse() {
  if (responseParsed_) return;
  responseParsed_ = true;
  if (header_.empty()) return;
  responseCode_ = statusCode(HttpHeadLines(header_).firstLine());
  contentType_ = asciiLower(HttpHeadLines::firstValue(header_, "Content-Type"));
}

// parseURL fills just the parts a URL has, so all values must be reset here: a port from an
// absolute URL would otherwise survive a following URL that starts with "/".
void _DocumentInfo::forgetRequestValues() {
  requestParsed_ = false;
  method_.clear();
  protocol_.clear();
  server_.clear();
  path_.clear();
  query_.clear();
  url_.clear();
  port_ = 0;
  userAgent_.clear();
  requestType_ = REQUESTTYPE_UNKNOWN;
}

void _DocumentInfo::forgetResponseValues() {
  responseParsed_ = false;
  contentType_.clear();
  responseCode_ = 0;
}
