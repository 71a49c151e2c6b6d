// The states of the HTML tokenizer inside a start or end tag, from the tag name to its closing
// '>'. The filter follows them while it collects a tag, and the attribute splitter follows them
// again over the collected text, so both see a tag's attributes exactly where a browser does:
// '/' separates names, quotes open a value only right after '=', a '>' inside quotes does not
// end the tag.
#pragma once

#include "HtmlChars.h"

enum class TagState : unsigned char {
  TagName,
  BeforeAttributeName,
  AttributeName,
  AfterAttributeName,
  BeforeAttributeValue,
  DoubleQuotedValue,
  SingleQuotedValue,
  UnquotedValue,
  AfterQuotedValue,
  SelfClosing,
  Done,  // the tag's closing '>' was read
};

// Before an attribute name, after a slash that did not close the tag, and after a quoted
// value, a character other than white space, '/' or '>' starts the next attribute (even '=').
inline TagState StartAttribute(char c) {
  if (IsHtmlSpace(c)) return TagState::BeforeAttributeName;
  if (c == '/') return TagState::SelfClosing;
  if (c == '>') return TagState::Done;
  return TagState::AttributeName;
}

// The state after reading c in state. Never called with Done. Inlined always: the tag scanner
// runs it for every delimiter of every tag.
[[gnu::always_inline]] inline TagState NextTagState(TagState state, char c) {
  switch (state) {
    case TagState::TagName:
      if (IsHtmlSpace(c)) return TagState::BeforeAttributeName;
      if (c == '/') return TagState::SelfClosing;
      if (c == '>') return TagState::Done;
      return state;
    case TagState::BeforeAttributeName:
    case TagState::AfterQuotedValue:
    case TagState::SelfClosing:
      return StartAttribute(c);
    case TagState::AttributeName:
      if (IsHtmlSpace(c)) return TagState::AfterAttributeName;
      if (c == '=') return TagState::BeforeAttributeValue;
      if (c == '/') return TagState::SelfClosing;
      if (c == '>') return TagState::Done;
      return state;
    case TagState::AfterAttributeName:
      if (IsHtmlSpace(c)) return state;
      if (c == '=') return TagState::BeforeAttributeValue;
      if (c == '/') return TagState::SelfClosing;
      if (c == '>') return TagState::Done;
      return TagState::AttributeName;
    case TagState::BeforeAttributeValue:
      if (IsHtmlSpace(c)) return state;
      if (c == '"') return TagState::DoubleQuotedValue;
      if (c == '\'') return TagState::SingleQuotedValue;
      if (c == '>') return TagState::Done;
      return TagState::UnquotedValue;
    case TagState::DoubleQuotedValue:
      return c == '"' ? TagState::AfterQuotedValue : state;
    case TagState::SingleQuotedValue:
      return c == '\'' ? TagState::AfterQuotedValue : state;
    case TagState::UnquotedValue:
      if (IsHtmlSpace(c)) return TagState::BeforeAttributeName;
      if (c == '>') return TagState::Done;
      return state;
    case TagState::Done:
      break;
  }
  return TagState::Done;
}

// Whether c may end a run of characters in the state: in the states where other characters
// leave the state unchanged, its delimiters (and NUL, which a collector drops); in every other
// state, any character.
inline bool EndsRun(TagState state, char c) {
  switch (state) {
    case TagState::TagName:
      return IsHtmlSpace(c) || c == '/' || c == '>' || c == '\0';
    case TagState::AttributeName:
      return IsHtmlSpace(c) || c == '/' || c == '>' || c == '=' || c == '\0';
    case TagState::UnquotedValue:
      return IsHtmlSpace(c) || c == '>' || c == '\0';
    case TagState::DoubleQuotedValue:
      return c == '"' || c == '\0';
    case TagState::SingleQuotedValue:
      return c == '\'' || c == '\0';
    default:
      return true;
  }
}
