/*
 * Splits an HTML stream into words, each either a run of text without blanks or the whole inside
 * of a tag. NextWord() leaves the piece in word_ and its kind in the two tag flags, and the link
 * extraction reads these, so it speaks of the latest word only. The static functions narrow a URL
 * to its server and a server to its domain.
 */
#include "HTML_Word.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <istream>
#include <string_view>

namespace {

bool isSpace(int c) {
  // EOF is tested apart because the cast would turn it into an ordinary character value.
  return c != EOF && std::isspace(static_cast<unsigned char>(c));
}

// Copies text up to a stop character (or its end) into out, NUL terminated.
int copyUntil(std::string_view text, const char* stops, char* out, int size) {
  if (size < 1) return 0;
  size_t n = text.find_first_of(stops);
  if (n == std::string_view::npos) n = text.size();
  // The size includes the NUL: with size 5, a text of ten characters gives 4.
  n = std::min(n, static_cast<size_t>(size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

// The result points into word_ and holds until the next call. Null means the end of the stream,
// whereas an empty tag "<>" gives an empty word.
const char* HTML_Word::NextWord() {
  word_.clear();
  tag_ = 0;
  openTag_ = 0;
  if (!in_) return nullptr;
  int c = in_->get();
  while (isSpace(c)) c = in_->get();
  if (c == EOF) return nullptr;
  if (c == '<') {
    tag_ = 1;
    openTag_ = 1;
    c = in_->get();
    if (c == '/') {
      openTag_ = 0;
      c = in_->get();
    }
    while (isSpace(c)) c = in_->get();
    // Blanks inside the tag are kept, so its name and attributes stay together in one word.
    while (c != EOF && c != '>') {
      word_ += static_cast<char>(c);
      c = in_->get();
    }
    return word_.c_str();
  }
  while (c != EOF && !isSpace(c)) {
    if (c == '<') {
      // Put back so the next call meets the tag: "end</B>" gives "end", then "B" with openTag_ 0.
      in_->unget();
      break;
    }
    word_ += static_cast<char>(c);
    c = in_->get();
  }
  return word_.c_str();
}

const char* HTML_Word::ExtractHref() const {
  // The name must be A alone with a blank after it, so "ABBR" and a closing "/A" are refused.
  if (!openTag_ || word_.size() < 2 || (word_[0] != 'A' && word_[0] != 'a') ||
      !isSpace(static_cast<unsigned char>(word_[1]))) {
    return nullptr;
  }
  const char* text = word_.c_str();
  for (const char* p = text + 2; *p; ++p) {
    if (strncasecmp(p, "HREF", 4) != 0) continue;
    const char* q = p + 4;
    while (isSpace(static_cast<unsigned char>(*q))) ++q;
    // An HREF without "=" or an opening quote is passed over, and the search goes on one character
    // further.
    if (*q != '=') continue;
    ++q;
    while (isSpace(static_cast<unsigned char>(*q))) ++q;
    if (*q != '"') continue;
    ++q;
    while (isSpace(static_cast<unsigned char>(*q))) ++q;
    // The rest of the tag follows the target here; ExtractHrefFromWord() cuts it at the closing
    // quote.
    return q;
  }
  return nullptr;
}

int HTML_Word::ExtractHrefFromWord(char* out, int size) const {
  const char* target = ExtractHref();
  if (!target) {
    if (size > 0) out[0] = '\0';
    return 0;
  }
  return copyUntil(target, "\"", out, size);
}

int HTML_Word::ExtractServerFromURL(const char* url, char* out, int size) {
  const char* scheme = url ? std::strstr(url, "://") : nullptr;
  if (!scheme) {
    if (size > 0) out[0] = '\0';
    return 0;
  }
  return copyUntil(scheme + 3, "/?", out, size);
}

int HTML_Word::ExtractDomainFromServer(const char* server, char* out, int size) {
  std::string_view host(server ? server : "");
  host = host.substr(0, host.find_first_of("/?"));
  host = host.substr(0, host.find(':'));
  size_t last = host.rfind('.');
  if (last != std::string_view::npos && last > 0) {
    size_t secondLast = host.rfind('.', last - 1);
    if (secondLast != std::string_view::npos) host = host.substr(secondLast + 1);
  }
  // With no stop characters the whole host is copied, as far as it fits.
  return copyUntil(host, "", out, size);
}
