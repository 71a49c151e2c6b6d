/*
 * Turns the server's variables and calls into a request the engine can process, and the results
 * back into variables and written bytes. The pre-exit path runs entirely within preExit(). The
 * filter path is spread over several calls: filterPiece() feeds the stream and relays what has
 * come out so far, then closeFilter() marks the end and copies the rest. On that path the state
 * tells the phases apart: PROCESSING until startEditors() has run, PROCESSED afterwards, when
 * responseReader_ is set and may be read.
 */
#include "XSAPIClientRequest.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AsciiLower.h"
#include "DataBufferStatus.h"
#include "IniDatabaseFunctions.h"
#include "XSAPILog.h"
#include "XSAPIServerCalls.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_ParseMime.h"

namespace {

constexpr size_t kBodyPiece = 4096;
constexpr size_t kRelayPiece = 1024;
constexpr int kSizeHint = 8100;
// Reads that time out, one after another, before the closing copy gives up.
constexpr int kEmptyReadsAtClose = 3;
constexpr long kDefaultMaxPost = 8 * 1024 * 1024;

// The response's head ends at the first of these, tried in this order at each place.
constexpr std::string_view kHeadEnds[] = {"\n\n", "\r\n\r\n", "\n\r\n\r", "\n\r\r\n",
                                          "\r\r", "\n\r\n",   "\r\n\r"};

std::string trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  // Text of blanks only must leave here, since substr() throws when it starts at npos.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") + 1 - first));
}

long maxPostBytes() {
  LiteString value;
  GetValueString("XSAPI", "MaxPostBytes", value);
  // atol() gives 0 for text without a leading number, so such a setting, like zero or a negative
  // one, means the default of 8388608 bytes.
  long bytes = std::atol(value.getStr());
  return bytes > 0 ? bytes : kDefaultMaxPost;
}

// " " and the address as eight hexadecimal digits; " 00000000" for anything but IPv4 text.
std::string addressText(const std::string& address, bool readable) {
  in_addr parsed{};
  if (!readable || inet_pton(AF_INET, address.c_str(), &parsed) != 1) return " 00000000";
  const auto* bytes = reinterpret_cast<const unsigned char*>(&parsed.s_addr);
  char text[16];
  std::snprintf(text, sizeof text, " %02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

}  // namespace

XSAPIClientRequest::XSAPIClientRequest(const XSAPIServerCalls& calls, void* serverHandle,
                                       std::string key)
    : calls_(calls), serverHandle_(serverHandle), key_(std::move(key)), variables_(calls) {
  writeStream()->setMaxLeadLength(-1);
  setState(PROCESSING);
  // Only a filter request has a key. It is counted from here until closeFilter(); a pre-exit
  // request has an empty key and counts itself in preExit().
  if (!key_.empty()) megStarted();
}

XSAPIClientRequest::~XSAPIClientRequest() {
  // The reader is deleted only when the editors returned one of their own; otherwise it is this
  // request's own stream.
  if (ownsResponseReader_) delete responseReader_;
}

size_t XSAPIClientRequest::headEnd(std::string_view text) {
  size_t best = std::string_view::npos;
  size_t length = 0;
  for (std::string_view marker : kHeadEnds) {
    size_t at = text.find(marker);
    // npos is the largest size_t, so a marker that is not found never wins, and the strict
    // comparison keeps the earlier listed one on a tie. In "HTTP/1.1 200 OK\r\n\r\nab" both
    // "\r\n\r\n" and "\r\n\r" are found at 15; the longer is listed first, so the result is 19 and
    // no stray "\n" starts the body.
    if (at < best) {
      best = at;
      length = marker.size();
    }
  }
  return best == std::string_view::npos ? 0 : best + length;
}

std::string XSAPIClientRequest::variable(const char* name, bool& readable) {
  std::string value;
  readable = variables_.retrieve(serverHandle_, name, value) == XSAPI_OK;
  return value;
}

void XSAPIClientRequest::writeClient(const char* data, size_t length) {
  if (length == 0) return;
  unsigned long size = length;
  unsigned long rc = XSAPI_OK;
  calls_.writeClient(serverHandle_, data, &size, &rc);
}

void XSAPIClientRequest::readRequest() {
  bool readable = false;
  std::string head;
  std::string method = variable("REQUEST_METHOD", readable);
  if (readable) head += method + " ";
  std::string url = variable("URL", readable);
  if (readable) {
    if (!url.empty() && url[0] == '/') {
      bool hasName = false;
      std::string absolute = "http://" + variable("SERVER_NAME", hasName);
      bool hasPort = false;
      std::string port = variable("SERVER_PORT", hasPort);
      if (hasPort) absolute += ":" + port;
      url = absolute + url;
    }
    head += url + " ";
  }
  std::string protocol = variable("SERVER_PROTOCOL", readable);
  if (readable) head += protocol;
  head += "\r\n";
  std::string lines = variable("REQHDR", readable);
  if (readable) {
    size_t start = 0;
    // Skipping whole runs of CR and LF drops empty lines, which would otherwise end the head
    // early. A last line without a line end makes end npos: substr() then takes the rest and the
    // next search ends the loop.
    while ((start = lines.find_first_not_of("\r\n", start)) != std::string::npos) {
      size_t end = lines.find_first_of("\r\n", start);
      head += lines.substr(start, end - start) + "\r\n";
      start = end;
    }
    head += "\r\n";
  }
  _DocumentInfo& facts = *writeStream()->docInfo();
  facts.setRequest(head.c_str());
  std::string host = variable("REMOTE_HOST", readable);
  std::string client = readable ? host : "_unknown";
  std::string address = variable("REMOTE_ADDR", readable);
  client += addressText(address, readable);
  facts.setClient(client.c_str());
  if (std::string(facts.method()) == "post") readBody();
  // Marks the end of the request's stream also when there is no body or reading it stopped early.
  writeStream()->allDataWritten();
}

void XSAPIClientRequest::readBody() {
  const long limit = maxPostBytes();
  long total = 0;
  char piece[kBodyPiece];
  unsigned long rc = XSAPI_OK;
  while (rc == XSAPI_OK) {
    unsigned long length = sizeof piece;
    calls_.readClient(serverHandle_, piece, &length, &rc);
    // Here continue tests rc again: an error ends the loop, while an empty but successful read
    // tries once more. Bytes that arrive together with XSAPI_END are still written below.
    if ((rc != XSAPI_OK && rc != XSAPI_END) || length == 0) continue;
    total += static_cast<long>(length);
    // Checked before the write, so the piece that crosses the limit is never written: with a limit
    // of 10000 and full pieces, the totals 4096 and 8192 pass and 12288 aborts.
    if (total > limit) {
      // A body beyond the limit is not passed on at all.
      writeStream()->setAbort();
      XSAPILogError("XSAPIClientRequest::updateFromXSAPI() post data beyond %s bytes",
                    std::to_string(limit).c_str());
      return;
    }
    writeStream()->write(piece, static_cast<int>(length));
  }
  if (rc != XSAPI_END) {
    XSAPILogError("XSAPIClientRequest::updateFromXSAPI() Error reading post data %s",
                  std::to_string(rc).c_str());
  }
}

// Parts the server has no value for are left out. With rawHeads this head is only a first version:
// startEditors() sets the one found in the bytes, and this one serves when none is found.
void XSAPIClientRequest::readResponseHead() {
  bool readable = false;
  std::string head;
  std::string protocol = variable("SERVER_PROTOCOL", readable);
  if (readable) head += protocol + " ";
  std::string code = variable("HTTP_RESPONSE", readable);
  if (readable) head += code + " ";
  std::string reason = variable("HTTP_REASON", readable);
  if (readable) head += reason;
  head += "\r\n";
  std::string type = variable("CONTENT_TYPE", readable);
  if (readable) head += "Content-Type: " + type + "\r\n";
  std::string server = variable("SERVER_SOFTWARE", readable);
  if (readable) head += "Server: " + server + "\r\n";
  head += "\r\n";
  writeStream()->docInfo()->setHeader(head.c_str());
}

void XSAPIClientRequest::storeToXSAPI(_DataBufferRead& response, bool body) {
  std::string head = response.docInfo(1)->header();
  _ParseMime mime(head.c_str());
  std::string length = mime.getContentLength(1);
  if (!length.empty()) variables_.store(serverHandle_, "CONTENT_LENGTH", length);
  std::string type = mime.getContentType(1);
  if (!type.empty()) variables_.store(serverHandle_, "CONTENT_TYPE", type);
  // Starts at the first line feed, so the status line is not taken for a header field.
  size_t start = head.find('\n');
  while (start != std::string::npos && start + 1 < head.size()) {
    size_t end = head.find('\n', start + 1);
    std::string line = head.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    // Moved on before the checks below, because each continue relies on start being at the next
    // line already.
    start = end;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = trimmed(line.substr(colon + 1));
    // trimmed() leaves the carriage return, so it is cut here, and a second trim removes blanks
    // that stood before it.
    if (!value.empty() && value.back() == '\r') value = trimmed(value.substr(0, value.size() - 1));
    std::string name = trimmed(line.substr(0, colon));
    // Builds the server's variable name: "X-Some-Name" becomes "HTTP_X_SOME_NAME".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c == '-' ? '_' : static_cast<char>(std::toupper(c)); });
    name = "HTTP_" + name;
    // Type and length were stored above under their own names; the server name and date of the
    // response are not handed over.
    if (name == "HTTP_CONTENT_TYPE" || name == "HTTP_CONTENT_LENGTH" || name == "HTTP_SERVER" ||
        name == "HTTP_DATE") {
      XSAPITrace("XSAPIClientRequest::storeToXSAPI: skipping %s : %s", name.c_str(), value.c_str());
      continue;
    }
    XSAPITrace("XSAPIClientRequest::storeToXSAPI: adding %s : %s", name.c_str(), value.c_str());
    variables_.store(serverHandle_, name.c_str(), value);
  }
  if (!body) return;
  char piece[kBodyPiece];
  int got = 0;
  while (response.readData(piece, sizeof piece, got, 0) == DataBufferStatus::OK) {
    writeClient(piece, static_cast<size_t>(got));
  }
}

unsigned long XSAPIClientRequest::preExit() {
  megStarted();
  readRequest();
  // Copied before the editors run, because the comparison below needs the URL as the client sent
  // it.
  std::string before = readStream()->docInfo(1)->URL();
  runRequestEditors();
  _DataBufferRead* response = nullptr;
  auto* writer = new _DataBufferWrite(&response, kSizeHint);
  *writer->docInfo() = *readStream()->docInfo(1);
  runGenerators(readStream(), writer, 0);
  unsigned long code = 0;
  // A response code other than 0 means a generator answered. That takes precedence over a changed
  // URL, which leads to a redirect only when there is no answer.
  if (int answered = response->docInfo(1)->responseCode()) {
    storeToXSAPI(*response, true);
    code = static_cast<unsigned long>(answered);
  } else {
    std::string after = readStream()->docInfo(1)->URL();
    if (after != before) {
      variables_.store(serverHandle_, "HTTP_LOCATION", after);
      code = 302;
    }
  }
  delete response;
  setState(PROCESSED);
  megDone();
  return code;
}

void XSAPIClientRequest::sendHead() {
  if (headSent_) return;
  headSent_ = true;
  storeToXSAPI(*responseReader_, false);
  // With rawHeads the head travels within the filtered bytes, so it has to be written there too;
  // otherwise the stored variables are enough.
  if (calls_.rawHeads) {
    std::string head = responseReader_->docInfo(1)->header();
    writeClient(head.data(), head.size());
  }
}

void XSAPIClientRequest::startEditors(const std::string& head, std::string_view body) {
  _DataBufferWrite* writer = writeStream();
  // The head and the first body bytes go into the stream before the editors start on it. An empty
  // head keeps the one set by readResponseHead().
  if (!head.empty()) writer->docInfo()->setHeader(head.c_str());
  writer->setReady();
  if (!body.empty()) writer->write(body.data(), static_cast<int>(body.size()));
  _DataBufferRead* stream = readStream();
  _DataBufferRead* final = runEditorsAndMonitors(stream, nullptr);
  responseReader_ = final ? final : stream;
  // The editors may return null or the stream itself; neither gives a separate reader to delete.
  ownsResponseReader_ = final && final != stream;
  setState(PROCESSED);
}

void XSAPIClientRequest::relay(bool untilEnd) {
  char piece[kRelayPiece];
  int empty = 0;
  // Without untilEnd nothing is read unless data is available, so a piece that yields no output
  // yet does not send the head either.
  while (untilEnd || responseReader_->available()) {
    sendHead();
    int got = 0;
    int status = responseReader_->readData(piece, sizeof piece, got, 0);
    if (status != DataBufferStatus::OK) break;
    // Only empty reads in a row count: after two empty reads and one with data, three more empty
    // ones are needed to stop.
    if (got == 0 && ++empty >= kEmptyReadsAtClose) break;
    if (got > 0) empty = 0;
    writeClient(piece, static_cast<size_t>(got));
  }
}

unsigned long XSAPIClientRequest::filterPiece(void* serverHandle, const char* data, size_t length) {
  serverHandle_ = serverHandle;
  std::string_view piece(data, length);
  if (state() == PROCESSING) {
    if (!headRead_) {
      headRead_ = true;
      readResponseHead();
    }
    if (!calls_.rawHeads) {
      startEditors("", piece);
    } else {
      pendingHead_.append(piece);
      // Four bytes are needed to tell. A shorter start such as "HT" is kept until more arrives,
      // while "<htm" shows at once that there is no head.
      bool noHead = pendingHead_.size() > 3 && pendingHead_.compare(0, 4, "HTTP") != 0;
      size_t end = noHead ? 0 : headEnd(pendingHead_);
      if (!noHead && end == 0 && pendingHead_.size() <= kMaxPendingHead) return 0;
      // No head, or one that never ends: everything so far is body.
      std::string head = end ? pendingHead_.substr(0, end) : "";
      std::string body = pendingHead_.substr(head.size());
      pendingHead_.clear();
      startEditors(head, body);
    }
  } else {
    // The editors already run on this stream, so later pieces are simply added to it.
    writeStream()->write(data, static_cast<int>(length));
  }
  relay(false);
  return 0;
}

unsigned long XSAPIClientRequest::closeFilter(void* serverHandle) {
  serverHandle_ = serverHandle;
  // Still PROCESSING means the editors never started, so there is no responseReader_ to relay
  // from.
  if (state() == PROCESSING) {
    // The head never ended: what came is passed on as it was.
    writeClient(pendingHead_.data(), pendingHead_.size());
    pendingHead_.clear();
    writeStream()->allDataWritten();
  } else {
    // The end must be marked before relay(true), which reads on until the stream ends or stays
    // empty.
    writeStream()->allDataWritten();
    sendHead();
    relay(true);
    responseReader_->docInfo(1);
  }
  setState(PROCESSED);
  // Ends the count begun in the constructor; from here on the request may become done.
  megDone();
  return 200;
}
