// AnswerBody: the body of a server's answer as its head frames it, taken from the bytes the
// server sends after the head. A chunked body is decoded before anything else sees it; a body
// with a length ends there and bytes beyond it are dropped; an answer that has no body (to a
// HEAD request, 1xx, 204, 304) ends with its head; any other body ends when the server closes.
// The head goes on without the framing of the server's connection: a decoded body loses its
// Transfer-Encoding and Content-Length lines, so the answer is framed anew downstream (by its
// length when one is known, else by the end of the connection, with a reset when cut).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ChunkedDecoder.h"
#include "UpqprtclExport.h"

class _ParseMime;

class UPQPRTCL_EXPORT AnswerBody {
 public:
  enum class Status { MORE, WHOLE, BROKEN };

  // The body framed by the server's head; headRequest for an answer to a HEAD request.
  // ProtocolException ("502 Bad Gateway") for framing the proxy does not take: a transfer
  // coding other than chunked, or Content-Length values that are not one number.
  AnswerBody(std::string_view head, bool headRequest);

  // Removes the lines of the head that framed the body on the server's connection.
  void reframe(_ParseMime& head) const;
  // Takes the next bytes from the server, appending the body bytes among them to `body`.
  // After WHOLE or BROKEN nothing more is taken.
  Status take(std::string_view bytes, std::string& body);
  // Whether the body is whole if the server closes now.
  bool wholeAtClose() const;

 private:
  enum class Framing { NONE, LENGTH, CHUNKED, CLOSE };

  Framing framing_ = Framing::CLOSE;
  uint64_t left_ = 0;  // of a body with a length
  ChunkedDecoder chunks_;
  Status status_ = Status::MORE;
};
