/*
 * Runs the tokenizer states over a collected tag and turns state changes into views of the text.
 * An attribute is opened when a name begins, gets its name and value as those states are left, and
 * is stored once its end is known. The self-closing test walks the same states without recording
 * anything, so both agree on where values begin and end.
 */
#include "SplitTagAttributes.h"

#include "HtmlChars.h"
#include "TagSyntax.h"

namespace {

// Offset of the tag name's first character.
size_t NameStart(std::string_view tag) {
  return IsEndTag(tag) ? 2 : (tag.empty() ? 0 : 1);
}

bool IsValueState(TagState state) {
  return state == TagState::DoubleQuotedValue || state == TagState::SingleQuotedValue ||
         state == TagState::UnquotedValue;
}

}  // namespace

std::string_view TagNameOf(std::string_view tag) {
  size_t start = NameStart(tag);
  size_t end = start;
  while (end < tag.size() && !IsHtmlSpace(tag[end]) && tag[end] != '/' && tag[end] != '>') ++end;
  return tag.substr(start, end - start);
}

bool IsSelfClosingTag(std::string_view tag) {
  if (!tag.ends_with("/>")) return false;
  TagState state = TagState::TagName;
  for (size_t i = NameStart(tag); i < tag.size(); ++i) {
    TagState next = NextTagState(state, tag[i]);
    // In "<a href=x/>" the slash stays inside the unquoted value, so '>' is reached from there and
    // the answer is false.
    if (next == TagState::Done) return state == TagState::SelfClosing;
    state = next;
    // A quoted value runs to its quote.
    if (state == TagState::DoubleQuotedValue || state == TagState::SingleQuotedValue) {
      size_t close = tag.find(state == TagState::DoubleQuotedValue ? '"' : '\'', i + 1);
      if (close == std::string_view::npos) return false;
      // The loop's increment then lands on the closing quote itself, which moves the state past
      // the value.
      i = close - 1;
    }
  }
  return false;
}

std::vector<TagAttribute> SplitTagAttributes(std::string_view tag) {
  std::vector<TagAttribute> attributes;
  SplitTagAttributes(tag, attributes);
  return attributes;
}

void SplitTagAttributes(std::string_view tag, std::vector<TagAttribute>& attributes) {
  attributes.clear();
  TagAttribute current;
  bool open = false;  // `current` was started and is not stored yet
  size_t valueStart = 0;
  auto store = [&](size_t end) {
    current.end = end;
    attributes.push_back(current);
    open = false;
  };
  // Leaves out blanks after a valueless name: in "<a b c>" the attribute b ends at 4, though it is
  // stored only when c is met at 5.
  auto nameEnd = [&] { return current.start + current.name.size(); };

  TagState state = TagState::TagName;
  for (size_t i = NameStart(tag); i < tag.size() && state != TagState::Done; ++i) {
    TagState next = NextTagState(state, tag[i]);
    // Names are taken on leaving the state, before any store below, because nameEnd depends on the
    // name's length.
    if (state == TagState::AttributeName && next != state) {
      current.name = tag.substr(current.start, i - current.start);
    }
    // An attribute without '=' ends where the next one starts or the tag ends.
    if (open && (state == TagState::AttributeName || state == TagState::AfterAttributeName) &&
        (next == TagState::SelfClosing || next == TagState::Done ||
         (state == TagState::AfterAttributeName && next == TagState::AttributeName))) {
      store(nameEnd());
    }
    if (state == TagState::BeforeAttributeValue) {
      if (next == TagState::UnquotedValue) valueStart = i;
      if (next == TagState::DoubleQuotedValue || next == TagState::SingleQuotedValue) {
        valueStart = i + 1;
      }
      // For "<a b=>" the value stays empty, but the attribute's end takes in the '='.
      if (next == TagState::Done) store(i);
    }
    if (IsValueState(state) && next != state) {
      current.value = tag.substr(valueStart, i - valueStart);
      // At a closing quote, i stands on the quote, which belongs to the attribute; after an
      // unquoted value it stands on the delimiter, which does not. In '<a b="c">' the value is the
      // character at 6 and the end is 8.
      store(state == TagState::UnquotedValue ? i : i + 1);
    }
    // Comes after the stores because one character can end an attribute and start the next, and
    // this overwrites `current`.
    if (next == TagState::AttributeName && state != next) {
      current = TagAttribute{};
      current.start = i;
      open = true;
    }
    state = next;
    // Characters that leave the state as it is change nothing here.
    while (i + 1 < tag.size() && !EndsRun(state, tag[i + 1])) ++i;
  }

  // The text ended inside an attribute.
  if (open) {
    // No state change came to record the piece being read, so it runs to the end of the text.
    if (state == TagState::AttributeName) current.name = tag.substr(current.start);
    if (IsValueState(state)) current.value = tag.substr(valueStart);
    store(state == TagState::AfterAttributeName ? nameEnd() : tag.size());
  }
}
