#include "MIQProtocolGenerator.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AnswerBody.h"
#include "AsciiLower.h"
#include "DataBufferStatus.h"
#include "FileExt.h"
#include "FrameworkLog.h"
#include "HtmlEscape.h"
#include "Http10Head.h"
#include "HttpHeadEnd.h"
#include "ProtocolException.h"
#include "RelayBuffer.h"
#include "URLPort.h"
#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_HTTPDate.h"
#include "_ParseMime.h"

namespace {

// Server reads and relays go in pieces of up to this size: large pieces keep the system
// calls and wake-ups per page few.
constexpr int kPiece = 64 * 1024;
// A server's head may not grow beyond this.
constexpr size_t kMaxHead = 64 * 1024;
// A server connection that brings no byte for this many seconds is given up.
constexpr int kWaitSeconds = 300;
// How often a wait on the server looks whether the browser has left.
constexpr std::chrono::milliseconds kAbortCheck{200};
constexpr std::string_view kStatusStart = "HTTP/";
constexpr const char* kBadGateway = "502 Bad Gateway";

constexpr const char* kUnreachableCauses =
    "\n <li>Server is down <li>Server does not exist <li>MIQ socks/proxy is not configured "
    "properly.<br>     Check <a href=\"http://_miq/setup\">MIQ setup page</a>. \n\n";
constexpr const char* kSocksSetupCauses =
    "MIQ socks/proxy is not configured properly<br>                          Check <a "
    "href=\"http://_miq/setup\">MIQ setup page</a>. ";

// The number of the status line at the start of head; 0 for none.
int statusCode(std::string_view head) {
  std::string_view line = head.substr(0, head.find_first_of("\r\n"));
  size_t blank = line.find(' ');
  return blank == std::string_view::npos ? 0 : std::atoi(line.data() + blank + 1);
}

enum class HeadRead { MORE, NO_STATUS_LINE, ENDED };

// Looks at the bytes read so far: the head of the answer, cut from the body bytes after it, has
// ended; or more bytes are needed; or the bytes have no status line. Interim answers (1xx but
// "101 Switching Protocols") come before the answer of a request and have no body: they are
// dropped, and `dropped` counts their bytes.
HeadRead takeHead(std::string& head, std::string& body, size_t& dropped) {
  for (;;) {
    // Whether the answer has a status line shows once five bytes are in.
    if (head.size() < kStatusStart.size() && kStatusStart.starts_with(head)) return HeadRead::MORE;
    if (!head.starts_with(kStatusStart)) return HeadRead::NO_STATUS_LINE;
    size_t end = FindHeadEnd(head, false);
    if (end == std::string::npos) return HeadRead::MORE;
    int status = statusCode(head);
    if (status < 100 || status >= 200 || status == 101) {
      body = head.substr(end);
      head.resize(end);
      return HeadRead::ENDED;
    }
    dropped += end;
    head.erase(0, end);
  }
}

// An interim status as the answer: "101 Switching Protocols" to a request whose Upgrade the
// proxy never passes on, or an interim answer the server closed after.
[[noreturn]] void failInterim(int status) {
  ProtocolException failed(ProtocolException::FAILURE,
                           status == 101
                               ? "The server switched to another protocol that was not asked for"
                               : "The server closed the connection without a final answer");
  failed.setStatus("502 Bad Gateway");
  throw failed;
}

std::string httpDateNow() {
  LiteString now;
  _HTTPDate().getAsHTTPString(now);
  return now.getStr();
}

// The media type of a Content-Type value, without its parameters, in lower case.
std::string mediaType(std::string_view contentType) {
  std::string_view type = contentType.substr(0, contentType.find(';'));
  size_t first = type.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return asciiLower(type.substr(first, type.find_last_not_of(" \t") + 1 - first));
}

}  // namespace

MIQProtocolGenerator::MIQProtocolGenerator(_DataBufferRead* reader, _DataBufferWrite* writer)
    : reader_(reader), writer_(writer) {}

MIQProtocolGenerator::~MIQProtocolGenerator() = default;

int MIQProtocolGenerator::getFileType(const LiteString& name, int fallback) {
  return FileExt::getFileType(name, fallback);
}

const char* MIQProtocolGenerator::mimeType(int fileType) {
  return FileExt::contentType(fileType);
}

const char* MIQProtocolGenerator::listingTag(int fileType) {
  return FileExt::tag(fileType);
}

void MIQProtocolGenerator::generateError(_DataBufferWrite* writer, ProtocolException& e) {
  std::string head = std::string("HTTP/1.0 ") + e.status() + "\r\nDate: " + httpDateNow() +
                     "\r\nServer: " + kServerName + "\r\nContent-type: text/html\r\n\r\n";
  writer->docInfo()->setHeader(head.c_str());
  std::string body =
      "<HTML>\n<HEAD>\n<TITLE>MIQ Server Error</TITLE>\n</HEAD>\n<BODY>\n<H1>MIQ Server "
      "Error</H1>\n<b>Can't Access Document: </b>\n<ul>\n" +
      HtmlEscape(writer->docInfo()->URL()) + "</ul><br>\n<B>Reason: </B><ul>\n" + e.lead() +
      HtmlEscape(e.text() ? e.text() : "") + "\n</ul>\n";
  if (e.causes()) {
    body += std::string("<B>Possible Causes: </B><ul>\n") + e.causes() + "\n</ul>\n </BODY>\n";
  }
  writer->write(body.data(), static_cast<int>(body.size()));
  writer->allDataWritten();
}

void MIQProtocolGenerator::setOKHead(LiteString& contentType) {
  std::string head = "HTTP/1.0 200 OK\r\nDate: " + httpDateNow() + "\r\nServer: " + kServerName +
                     "\r\nContent-type: " + contentType.getStr() + "\r\n\r\n";
  writer_->docInfo()->setHeader(head.c_str());
}

void MIQProtocolGenerator::throwConnectError(int result) {
  struct Message {
    int result;
    const char* text;
    const char* causes;
  };
  static constexpr Message kMessages[] = {
      {-8, "Socket connection closed prematurely", ""},
      {-5, "Invalid configuration parameters for SOCKS", kSocksSetupCauses},
      {-4, "SOCKS machine refused the connection request", ""},
      {-3, "Unable to resolve server name", ""},
      {-2, "MIQ socket environment not setup", ""},
  };
  ProtocolException error(ProtocolException::FAILURE, "Unable to reach server");
  error.setCauses(kUnreachableCauses);
  for (const Message& message : kMessages) {
    if (message.result != result) continue;
    error = ProtocolException(ProtocolException::FAILURE, message.text);
    error.setCauses(message.causes);
  }
  error.setStatus(kBadGateway);
  throw error;
}

void MIQProtocolGenerator::connectServer(const std::string& host, unsigned short port,
                                         MIQSocket::PEERCONNECT_TYPE& how,
                                         MIQSocket::CONNECTPROTOCOL protocol) {
  int result = server_.connect(host.c_str(), port, how, protocol);
  if (result == MIQSocket::CONNECTED) return;
  int cause = result == -1 ? server_.errno_code() : 0;
  // Through an upstream proxy, the proxy is the one connected to.
  std::string peer = how == MIQIPInformation::CONNECT_PROXY ? "the proxy server" : "server " + host;
  std::string reason;
  if (result == MIQSocket::UNRESOLVED) {
    reason = "Unable to resolve server " + host;
  } else if (cause == ECONNREFUSED) {
    reason = "Connection refused by " + peer;
  } else if (cause != 0) {
    reason = "Unable to reach " + peer + ": " + std::strerror(cause);
  } else {
    throwConnectError(result);
  }
  ProtocolException error(ProtocolException::FAILURE, reason.c_str());
  error.setStatus(kBadGateway);
  throw error;
}

int MIQProtocolGenerator::runGenerate(const char* generatorName,
                                      const std::function<void()>& work) {
  try {
    // A port the URL names outside 1-65535 is refused, never cut down to another port.
    if (URLPort(reader_->docInfo(1)->URL(), 1) == 0) {
      throw ProtocolException(ProtocolException::FAILURE, "Invalid port in the address");
    }
    work();
  } catch (ProtocolException& e) {
    generateError(writer_, e);
  }
  try {
    if (server_.isOpen()) server_.close();
  } catch (...) {
    LogError("%s::generate() Exception closing already closed socket", generatorName);
  }
  return 0;
}

bool MIQProtocolGenerator::requestAborted() {
  return reader_->isAbort() != 0;
}

bool MIQProtocolGenerator::sendToServer(const char* text, size_t length) {
  return server_.writeAll(text, length) == length;
}

bool MIQProtocolGenerator::copyRequestBody(int piece) {
  std::vector<char> buffer(static_cast<size_t>(piece));
  int got = 0;
  while (reader_->readData(buffer.data(), piece, got, 0) == DataBufferStatus::OK) {
    if (got > 0 && !sendToServer(buffer.data(), static_cast<size_t>(got))) return false;
  }
  return true;
}

void MIQProtocolGenerator::getFileFromProxy() {
  try {
    std::string head = Http10Head::request(*reader_->docInfo(1), true);
    if (!sendToServer(head.data(), head.size()) || !copyRequestBody(kPiece)) {
      throw ProtocolException(ProtocolException::FAILURE, "Error Writing data to Proxy Server");
    }
    if (requestAborted()) {
      writer_->setAbort();
    } else {
      readServerResponse();
    }
    server_.close();
  } catch (ProtocolException&) {
    closeQuietly();
    throw;
  } catch (...) {
    LogError("MIQProtocolGenerator::getFileFromProxy() Unknown exception received retrieving file");
    closeQuietly();
    throw ProtocolException(ProtocolException::FAILURE, "Error Read data from Server");
  }
}

void MIQProtocolGenerator::closeQuietly() {
  try {
    if (server_.isOpen()) server_.close();
  } catch (...) {
  }
}

MIQProtocolGenerator::ServerWait MIQProtocolGenerator::awaitServer() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kWaitSeconds);
  for (;;) {
    if (requestAborted()) return ServerWait::CLIENT_LEFT;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return ServerWait::SILENT;
    pollfd server{server_.descriptor(), POLLIN, 0};
    int ready = ::poll(&server, 1, static_cast<int>(std::min(left, kAbortCheck).count()));
    if (ready > 0) return ServerWait::READY;
    if (ready < 0 && errno != EINTR) return ServerWait::FAILED;
  }
}

void MIQProtocolGenerator::readServerResponse() {
  RelayBuffer buffer;
  std::string head;
  std::string body;
  bool ended = false;
  int last = 1;
  ServerWait wait = ServerWait::READY;
  size_t dropped = 0;
  while (true) {
    wait = awaitServer();
    if (wait != ServerWait::READY) break;
    last = server_.read(buffer.get(), RelayBuffer::kSize);
    if (last <= 0) break;
    head.append(buffer.get(), static_cast<size_t>(last));
    HeadRead read = takeHead(head, body, dropped);
    if (read == HeadRead::NO_STATUS_LINE) break;
    // Interim answers count too: a server may not keep the proxy reading heads for ever.
    if (dropped + head.size() > kMaxHead) {
      throw ProtocolException(ProtocolException::FAILURE, "Server response header too large");
    }
    if (read == HeadRead::ENDED) {
      ended = true;
      break;
    }
  }
  if (wait == ServerWait::CLIENT_LEFT) {
    writer_->setAbort();
    writer_->allDataWritten();
    return;
  }
  if (!ended) failWithoutHead(head, wait, last);
  if (!head.starts_with(kStatusStart)) {
    // No status line: all bytes are body.
    body = head + body;
    head.clear();
  } else if (size_t end = FindHeadEnd(head, true); !ended && end != std::string::npos) {
    // The server closed right after a head that ends in CR.
    body = head.substr(end);
    head.resize(end);
  }
  if (int status = statusCode(head); status >= 100 && status < 200) failInterim(status);
  AnswerBody framing(head, asciiLower(reader_->docInfo(1)->method()) == "head");
  if (!writer_->isAbort()) {
    writer_->docInfo()->setHeader(relayedHead(head, framing).c_str());
    relayBody(framing, body, last > 0, buffer);
  }
  writer_->allDataWritten();
}

void MIQProtocolGenerator::relayBody(AnswerBody& framing, std::string_view first, bool open,
                                     RelayBuffer& buffer) {
  std::string body;
  AnswerBody::Status status = framing.take(first, body);
  for (;;) {
    if (!body.empty() && !relay(body.data(), static_cast<int>(body.size()))) return;
    body.clear();
    if (status != AnswerBody::Status::MORE || !open) break;
    if (awaitServer() != ServerWait::READY) {
      // The browser left, or the server went silent: neither waits for the other.
      writer_->setAbort();
      return;
    }
    int last = server_.read(buffer.get(), RelayBuffer::kSize);
    if (last < 0) {
      writer_->setAbort();
      return;
    }
    open = last > 0;
    if (open) status = framing.take(std::string_view(buffer.get(), last), body);
  }
  // A body that ends before its framing says it is whole is a cut page, never a whole one.
  if (status == AnswerBody::Status::BROKEN || !framing.wholeAtClose()) writer_->setAbort();
}

void MIQProtocolGenerator::failWithoutHead(const std::string& received, ServerWait wait, int last) {
  if (wait == ServerWait::SILENT) {
    ProtocolException silent(ProtocolException::FAILURE, "The server did not answer in time");
    silent.setStatus("504 Gateway Timeout");
    throw silent;
  }
  // Bytes without a status line are a body of their own; anything else is no answer at all.
  bool answered = !received.empty() && (!received.starts_with(kStatusStart) || last == 0) &&
                  wait == ServerWait::READY && last >= 0;
  if (answered) return;
  ProtocolException failed(ProtocolException::FAILURE,
                           last < 0 || wait == ServerWait::FAILED
                               ? "The server reset the connection without answering"
                               : "The server closed the connection without answering");
  failed.setStatus(kBadGateway);
  throw failed;
}

bool MIQProtocolGenerator::relay(const char* data, int length) {
  if (writer_->write(data, length) == DataBufferStatus::OK) return true;
  LogError("MIQProtocolGenerator::readServerResponse() Write Data Error, aborting");
  return false;
}

std::string MIQProtocolGenerator::relayedHead(const std::string& received,
                                              const AnswerBody& framing) {
  int type = getFileType(reader_->docInfo(1)->path(), 0);
  if (received.empty()) {
    std::string head = "HTTP/1.0 200 OK";
    if (type != FILETYPE_UNKNOWN) head += std::string("\r\nContent-Type: ") + mimeType(type);
    return head + "\r\n\r\n";
  }
  _ParseMime parsed(received.c_str());
  if (type != FILETYPE_UNKNOWN &&
      mediaType(parsed.getContentType(1)) != asciiLower(mimeType(type))) {
    parsed.putByKey("Content-Type", mimeType(type));
  }
  Http10Head::closeConnection(parsed);
  framing.reframe(parsed);
  return parsed.getRawMime();
}
