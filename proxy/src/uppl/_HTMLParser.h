// _HTMLParser: finds tags in a whole HTML document held in memory and cuts text out around
// them. A double quote toggles a quoted state everywhere; a "<" outside quotes and outside a
// tag opens a tag, a ">" outside quotes closes it; tag names compare ignoring case.
//
// Results: 0 found, 501 the file cannot be opened, 502 no document loaded, 503 not found.
// Returned texts are new arrays that the caller frees with delete[]; lookups that fail set
// their pointer outputs to null.
#pragma once

#include "UpqExport.h"

class UPQ_EXPORT _HTMLParser {
 public:
  static constexpr int FOUND = 0;
  static constexpr int CANNOT_OPEN = 501;
  static constexpr int NO_DOCUMENT = 502;
  static constexpr int NOT_FOUND = 503;
  // Documents longer than this are cut.
  static constexpr long MAX_DOCUMENT = 65536;

  _HTMLParser() = default;
  ~_HTMLParser();
  _HTMLParser(const _HTMLParser&) = delete;
  _HTMLParser& operator=(const _HTMLParser&) = delete;

  // Replaces the document by the file's text (at most MAX_DOCUMENT characters).
  int load(const char* path);
  int loadString(const char* text);

  char* extractHTML() const;
  // The text outside tags; of a run of white space only its first character remains.
  char* extractText() const;

  // The first tag written exactly '<' + name + '>': start at its "<", end just after its ">".
  int findTag(const char* name, char** start, char** end) const;
  // The first tag whose text begins with name: start at its "<", end just after the name.
  int findComplexTag(const char* name, char** start, char** end) const;
  // From the document's start to the "<" of the first tag beginning with name.
  int beforeTag(const char* name, char** start, char** end) const;
  // From just after that tag's ">" to the document's end.
  int afterTag(const char* name, char** start, char** end) const;

  // The span's text without surrounding white space; null when the tag is missing.
  char* extractTextBeforeTag(const char* name) const;
  char* extractTextAfterTag(const char* name) const;
  // The whole first tag beginning with name, "<" to ">"; null when missing.
  char* extractComplexTag(const char* name) const;
  // The trimmed text between the first '<name>' and the first '</name>'; null when either is
  // missing.
  char* extractSection(const char* name) const;

 private:
  // The first tag for which `match(text after "<", length up to ">")` holds: its "<" and ">".
  template <typename Match>
  bool firstTag(Match match, char*& open, char*& close) const;
  int findExact(const char* name, char** start, char** end) const;
  int findPrefixed(const char* name, char*& open, char*& close) const;

  char* document_ = nullptr;
};
