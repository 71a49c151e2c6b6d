/*
 * Moves through a tag in runs, judging each name and value for script as soon as it ends. Quoted
 * values are crossed with a single search. Giving up returns a fresh result, so any script finding
 * made so far is lost with it and the flag means something only beside a nonzero length.
 */
#include "TagScan.h"

#include <cstring>

#include "ScriptUrl.h"
#include "StripEventAttributes.h"
#include "TagSyntax.h"

TagScan ScanTag(std::string_view text, bool lookForScript) {
  TagScan scan;
  const size_t size = text.size();
  TagState state = TagState::TagName;
  size_t start = 0;  // where the attribute name or unquoted value being read began
  for (size_t i = text.size() > 1 && text[1] == '/' ? 2 : 1; i < size;) {
    const char c = text[i];
    if (c == '\0') return {};
    const TagState next = NextTagState(state, c);
    // Judged before the Done return below, since '>' may itself end the piece: in "<a href=vbs:x>"
    // the value from 8 to 13 is tested when '>' is read at 13.
    if (lookForScript && state == TagState::AttributeName && next != state) {
      scan.mayRunScript |= MayBeScriptAttributeName(text.substr(start, i - start));
    } else if (lookForScript && state == TagState::UnquotedValue && next != state) {
      scan.mayRunScript |= MayBeScriptOrDataUrl(text.substr(start, i - start));
    }
    if (next == TagState::Done) {
      scan.length = i + 1;
      return scan;
    }
    if (next == TagState::DoubleQuotedValue || next == TagState::SingleQuotedValue) {
      const char quote = next == TagState::DoubleQuotedValue ? '"' : '\'';
      const void* close = std::memchr(text.data() + i + 1, quote, size - i - 1);
      if (close == nullptr) return {};
      const std::string_view value =
          text.substr(i + 1, static_cast<const char*>(close) - text.data() - i - 1);
      // The search for the quote passed over these bytes unseen, so the NUL check is made up for
      // here.
      if (value.find('\0') != std::string_view::npos) return {};
      if (lookForScript) scan.mayRunScript |= MayBeScriptOrDataUrl(value);
      // Steps over both quotes and the value, so i already stands on the next unread character and
      // the run skipping below is bypassed.
      i += value.size() + 2;
      state = TagState::AfterQuotedValue;
      continue;
    }
    if (next != state && (next == TagState::AttributeName || next == TagState::UnquotedValue)) {
      start = i;
    }
    state = next;
    // Characters that leave the state as it is change nothing here.
    for (++i; i < size && !EndsRun(state, text[i]);) ++i;
  }
  return {};
}
