#include "ChunkedDecoder.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

// A size line, extensions included, and each trailer line may be this long.
constexpr size_t kMaxLine = 4096;
// All trailer lines together.
constexpr size_t kMaxTrailers = 64 * 1024;
// More hexadecimal digits than this could not be a size that fits.
constexpr size_t kMaxSizeDigits = 15;

}  // namespace

ChunkedDecoder::Status ChunkedDecoder::take(std::string_view bytes, std::string& data) {
  while (!bytes.empty() && state_ != State::END && state_ != State::BROKEN) {
    switch (state_) {
      case State::SIZE_LINE:
        if (collectLine(bytes) && !takeSize()) state_ = State::BROKEN;
        break;
      case State::DATA: {
        size_t piece = static_cast<size_t>(std::min<uint64_t>(left_, bytes.size()));
        data.append(bytes.substr(0, piece));
        bytes.remove_prefix(piece);
        left_ -= piece;
        if (left_ == 0) state_ = State::DATA_END;
        break;
      }
      case State::DATA_END:
        endData(bytes);
        break;
      case State::TRAILER_LINE:
        if (!collectLine(bytes)) break;
        trailerBytes_ += line_.size();
        if (trailerBytes_ > kMaxTrailers) {
          state_ = State::BROKEN;
        } else if (line_.empty()) {
          state_ = State::END;
        }
        line_.clear();
        break;
      case State::END:
      case State::BROKEN:
        break;
    }
  }
  return status();
}

ChunkedDecoder::Status ChunkedDecoder::status() const {
  switch (state_) {
    case State::END:
      return Status::END;
    case State::BROKEN:
      return Status::BROKEN;
    default:
      return Status::MORE;
  }
}

bool ChunkedDecoder::collectLine(std::string_view& bytes) {
  size_t lf = bytes.find('\n');
  line_.append(bytes.substr(0, lf));
  bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
  if (line_.size() > kMaxLine + 1) {
    state_ = State::BROKEN;
    return false;
  }
  if (lf == std::string_view::npos) return false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  // A CR is a line end only before its LF.
  if (line_.find('\r') != std::string::npos) {
    state_ = State::BROKEN;
    return false;
  }
  return true;
}

bool ChunkedDecoder::takeSize() {
  std::string_view line = line_;
  uint64_t size = 0;
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
  size_t digits = static_cast<size_t>(end - line.data());
  if (error != std::errc() || digits == 0 || digits > kMaxSizeDigits) return false;
  // Blanks may stand before an extension; nothing else may follow the size.
  std::string_view rest = line.substr(digits);
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t")));
  if (!rest.empty() && rest.front() != ';') return false;
  line_.clear();
  left_ = size;
  state_ = size == 0 ? State::TRAILER_LINE : State::DATA;
  return true;
}

void ChunkedDecoder::endData(std::string_view& bytes) {
  char c = bytes.front();
  bytes.remove_prefix(1);
  if (c == '\r' && !crSeen_) {
    crSeen_ = true;
  } else if (c == '\n') {
    crSeen_ = false;
    state_ = State::SIZE_LINE;
  } else {
    state_ = State::BROKEN;
  }
}
