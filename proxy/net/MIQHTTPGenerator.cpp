/*
 * Fetches a page for an http URL over the connection that MIQProtocolGenerator opens and reads.
 * fetch() first rewrites the User-Agent in the request itself, then connects; the kind of
 * connection decides whether the base class handles the whole exchange with a proxy or the head
 * and body are sent here and the answer is relayed by readServerResponse().
 */
#include "MIQHTTPGenerator.h"

#include <string>
#include <type_traits>

#include "FrameworkLog.h"
#include "Http10Head.h"
#include "ProtocolException.h"
#include "ProtocolHandler.h"
#include "_DataBufferRead.h"
#include "_DocumentInfo.h"
#include "_ParseMime.h"

static_assert(std::is_same_v<decltype(&DefaultHTTPProtocolHandler), MEGGeneratorEntry>);

namespace {

// Request bodies go to origin servers in pieces of this size.
constexpr int kBodyPiece = 1024;

}  // namespace

int MIQHTTPGenerator::generate() {
  return runGenerate("MIQHTTPGenerator", [this] {
    try {
      fetch();
    } catch (ProtocolException&) {
      // Passed on so that runGenerate() writes the error page; other exceptions are only logged,
      // and the connection is still closed there.
      throw;
    } catch (...) {
      LogError("MIQHTTPGenerator::generate() Exception during HTTPGen");
    }
  });
}

void MIQHTTPGenerator::fetch() {
  _DocumentInfo* request = reader_->docInfo(1);
  int port = request->port() ? request->port() : 80;
  // Must precede both routes, since each builds its head from the stored request.
  markUserAgent();
  std::string server = request->server();
  MIQSocket::PEERCONNECT_TYPE how;
  connectServer(server, static_cast<unsigned short>(port), how, MIQIPInformation::PROTOCOL_HTTP);
  if (how == MIQIPInformation::CONNECT_PROXY) {
    getFileFromProxy();
  } else {
    sendRequestToServer();
    readServerResponse();
  }
}

void MIQHTTPGenerator::markUserAgent() {
  _DocumentInfo* request = reader_->docInfo(1);
  std::string agent = request->userAgent();
  if (agent.empty()) return;
  _ParseMime head(request->request());
  head.putByKey("User-Agent", (agent + " (via " + kServerName + ")").c_str());
  request->setRequest(head.getRawMime());
}

void MIQHTTPGenerator::sendRequestToServer() {
  std::string head = Http10Head::request(*reader_->docInfo(1), false);
  if (!sendToServer(head.data(), head.size())) {
    throw ProtocolException(ProtocolException::FAILURE, "Write To Server Socket Error");
  }
  // A failed body write does not end the fetch: readServerResponse() still looks for an answer.
  copyRequestBody(kBodyPiece);
}

int DefaultHTTPProtocolHandler(_databufferread* request, _databufferwrite* response, _megmeta*) {
  return RunProtocolHandler<MIQHTTPGenerator>(request, response);
}
