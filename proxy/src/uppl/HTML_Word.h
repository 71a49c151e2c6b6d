// HTML_Word: splits a character stream into words and tags, and pulls link targets, servers
// and domains out of them.
#pragma once

#include <iosfwd>
#include <string>

#include "UpqExport.h"

class UPQ_EXPORT HTML_Word {
 public:
  HTML_Word() = default;
  explicit HTML_Word(std::istream& in) : in_(&in) {}

  // The next word without angle brackets, or null at the end of the stream; valid until the
  // next call. A tag's "/" right after its "<" is dropped and clears the open-tag flag.
  const char* NextWord();
  int isTag() const { return tag_; }
  int isOpenTag() const { return openTag_; }

  // In an open "A" tag, the position just after 'HREF = "' (any case, any white space); null
  // when the tag has no quoted target.
  const char* ExtractHref() const;
  // Copies that target, up to its closing quote, into out (at most size - 1 characters, NUL
  // terminated): the number of characters copied; 0 without a target.
  int ExtractHrefFromWord(char* out, int size) const;
  // The host of a URL: after "://" up to "/", "?" or the end; 0 without "://".
  static int ExtractServerFromURL(const char* url, char* out, int size);
  // The domain of a host: without its ":port", the part after the second-to-last dot, or the
  // whole host with fewer than two dots.
  static int ExtractDomainFromServer(const char* server, char* out, int size);

 private:
  std::istream* in_ = nullptr;
  std::string word_;
  int tag_ = 0;
  int openTag_ = 0;
};
