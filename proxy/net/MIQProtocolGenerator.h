// MIQProtocolGenerator: the base of the default generators. A generator lives on the stack of
// one pool thread for one request: it reads the request from `reader_`, fetches the document
// over its server connection and writes the answer into `writer_`. The base holds what they
// share: the fetch through an upstream proxy, the relay of a server's answer, the file-type
// table, the "200 OK" head of generated pages and the error page.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "FileExt.h"
#include "LiteString.h"
#include "MIQSocket.h"
#include "UpqprtclExport.h"

class AnswerBody;
class ProtocolException;
class RelayBuffer;
class _DataBufferRead;
class _DataBufferWrite;

class UPQPRTCL_EXPORT MIQProtocolGenerator {
 public:
  // The proxy's name in generated heads and pages.
  static constexpr const char* kServerName = "MIQ Proxy Server 3.0";
  // Rows of the file-type table that callers choose: README files, HTML pages, and the
  // folder and link entries of listings.
  static constexpr int FILETYPE_UNKNOWN = FileExt::FILETYPE_UNKNOWN;
  static constexpr int FILETYPE_README = FileExt::FILETYPE_README;
  static constexpr int FILETYPE_HTML = FileExt::FILETYPE_HTML;
  static constexpr int FILETYPE_DIRECTORY = FileExt::FILETYPE_DIRECTORY;
  static constexpr int FILETYPE_LINK = FileExt::FILETYPE_LINK;

  // Neither buffer is owned.
  MIQProtocolGenerator(_DataBufferRead* reader, _DataBufferWrite* writer);
  virtual ~MIQProtocolGenerator();
  MIQProtocolGenerator(const MIQProtocolGenerator&) = delete;
  MIQProtocolGenerator& operator=(const MIQProtocolGenerator&) = delete;

  // Serves the request; 0 (HANDLED_REQUEST).
  virtual int generate() = 0;

  // Sends the client's request (as HTTP/1.0) to the upstream proxy connected on the server
  // connection, copies the request body, relays the answer and closes the connection.
  // ProtocolException when the proxy cannot be written to.
  void getFileFromProxy();
  // Reads the server's answer on the server connection and relays it into the writer: the
  // head (at most 64 KiB; a missing status line becomes "HTTP/1.0 200 OK", a Content-Type
  // that disagrees with a known file type of the path is corrected, hop-by-hop headers give
  // way to "Connection: close"), then the body as the head frames it (AnswerBody: a chunked
  // body decoded, a body with a length ending there). Interim answers (1xx) before it are
  // dropped, so the answer that editors see and decide is the final one. ProtocolException for
  // a head too large (interim heads counted), for a server that closes or resets without a
  // byte, or without a final answer, or switches protocols ("101", never asked for as no
  // Upgrade is passed on), or frames its body in a way the proxy does not take ("502"), and for
  // one silent for 300 s before its head ends ("504"). The writer is aborted, so the browser's
  // connection is reset, when the body ends before its framing says it is whole, the server
  // resets or goes silent mid-body, or the browser leaves (the server connection is then given
  // up at once).
  void readServerResponse();

  // The file-type row of a file name: 22 for "README", else by its extension (ignoring case),
  // fallback when it has none, 0 when the extension is unknown.
  static int getFileType(const LiteString& name, int fallback);
  // A row's MIME type and listing tag ("[PIC]", "[DIR]" ...); row 0's for an index out of
  // range.
  static const char* mimeType(int fileType);
  static const char* listingTag(int fileType);

  // Writes the error page (status 400 unless e says otherwise) for e into the writer and ends
  // the answer.
  static void generateError(_DataBufferWrite* writer, ProtocolException& e);
  // Sets the writer's head to the "200 OK" head of a generated page of that type.
  void setOKHead(LiteString& contentType);
  // Raises the ProtocolException of a MIQSocket::connect result ("502 Bad Gateway").
  [[noreturn]] static void throwConnectError(int result);

 protected:
  // The frame of every generate(): runs the work, turns a ProtocolException into the error
  // page, then closes the server connection (a failing close is logged as
  // "<generatorName>::generate() Exception closing already closed socket"); returns 0.
  int runGenerate(const char* generatorName, const std::function<void()>& work);
  // Connects the server connection to the host, directly or as the upstream settings say.
  // ProtocolException ("502 Bad Gateway") with the reason when it cannot: the name does not
  // resolve, the server refuses the connection or cannot be reached.
  void connectServer(const std::string& host, unsigned short port, MIQSocket::PEERCONNECT_TYPE& how,
                     MIQSocket::CONNECTPROTOCOL protocol);
  // Whether the client side gave up: the request buffer was aborted.
  bool requestAborted();
  // Sends the text on the server connection; false when a send fails.
  bool sendToServer(const char* text, size_t length);
  // Copies the request body to the server in pieces of that size until the request ends;
  // false when a send fails.
  bool copyRequestBody(int piece);
  // Closes the server connection when open, ignoring errors.
  void closeQuietly();

  MIQSocket server_;
  _DataBufferRead* reader_;
  _DataBufferWrite* writer_;

 private:
  enum class ServerWait { READY, CLIENT_LEFT, SILENT, FAILED };

  // Waits for data or the end on the server connection, looking every little while whether
  // the browser has left; SILENT after 300 s without either.
  ServerWait awaitServer();
  // Raises the error for an answer whose head never ended, unless its bytes are a body
  // without a status line.
  void failWithoutHead(const std::string& received, ServerWait wait, int last);
  // The head the client gets for a server's head (empty: there was no status line).
  std::string relayedHead(const std::string& received, const AnswerBody& framing);
  // Relays the body as framing reads it, from the bytes that came with the head and, while the
  // connection is open, from the server; the writer is aborted when the body is cut short.
  void relayBody(AnswerBody& framing, std::string_view first, bool open, RelayBuffer& buffer);
  // Writes body bytes into the writer; false (logged) when the write fails.
  bool relay(const char* data, int length);
};
