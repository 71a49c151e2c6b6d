// ChunkedDecoder: the data of a chunked body, from its bytes as they arrive, cut anywhere. The
// chunk sizes (hexadecimal, extensions after ';' ignored), the line end after each chunk and
// the trailer section after the last chunk are taken out. Lines end with CR LF or a lone LF.
// A size that is not hexadecimal or too large, a chunk not followed by its line end, a lone CR
// or lines beyond the limits make the body broken: it is never guessed at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "UpqprtclExport.h"

class UPQPRTCL_EXPORT ChunkedDecoder {
 public:
  enum class Status { MORE, END, BROKEN };

  // Decodes the bytes, appending the data among them to `data`. After END (the last chunk and
  // its trailers were read) or BROKEN nothing more is taken: the rest of the bytes is dropped.
  Status take(std::string_view bytes, std::string& data);

 private:
  enum class State { SIZE_LINE, DATA, DATA_END, TRAILER_LINE, END, BROKEN };

  // Collects a line up to its LF: true once it is complete (in line_, without its line end).
  bool collectLine(std::string_view& bytes);
  // Reads the size line in line_: false when it is not one.
  bool takeSize();
  // Expects the line end after a chunk's data.
  void endData(std::string_view& bytes);
  Status status() const;

  State state_ = State::SIZE_LINE;
  std::string line_;
  uint64_t left_ = 0;  // data bytes of the current chunk still to come
  size_t trailerBytes_ = 0;
  bool crSeen_ = false;  // the CR of the line end after a chunk's data
};
