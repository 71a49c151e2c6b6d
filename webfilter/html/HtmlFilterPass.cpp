/*
 * Reads a page through the states of the HTML tokenizer and writes it out again, less what the
 * filter changes or drops. run() feeds step() one character at a time, after copyRun() and
 * takeWholeTag() have taken what they can from the buffer in bulk. From a '<' on, text gathers in
 * held_; once a tag is complete, finishTag() asks the filter about it, tells elements_ what the
 * browser receives, and lets enterContent() choose the state for what follows. Text goes out
 * through put(), which is silent inside anything being removed.
 */
#include "HtmlFilterPass.h"

#include <algorithm>

#include "HtmlChars.h"
#include "HtmlTagFilter.h"
#include "InputBuf.h"
#include "OutputBuf.h"
#include "SplitTagAttributes.h"
#include "TagScan.h"

HtmlFilterPass::HtmlFilterPass(HtmlTagFilter& filter, OutputBuf& output)
    : filter_(filter), output_(output), followsBuilder_(!filter.xml() && filter.enforces()) {
  // hold() reassigns this string at each '<' and its buffer is kept, so collecting a tag of
  // ordinary length does not allocate.
  held_.reserve(1024);
}

void HtmlFilterPass::run(InputBuf& input) {
  for (;;) {
    char c;
    // Text to be read again stands before the input. The bulk paths look straight at the input's
    // buffer, so they must wait until again_ is used up, or later input would overtake it.
    if (againAt_ < again_.size()) {
      c = again_[againAt_++];
    } else {
      copyRun(input);
      // The tag may have led into the contents of a text or script element, so copyRun() has to
      // look at the new state before a character is stepped.
      if (state_ == State::Data && takeWholeTag(input)) continue;
      int next = input.getChar();
      if (next == InputBuf::kEndOfInput) break;
      c = static_cast<char>(next);
    }
    // A true from step() comes with a change of state, so the loop ends. For "<1", TagOpen writes
    // the '<' as text and goes to Data, where the '1' is read again and written.
    while (step(c)) {
    }
  }
  finish();
}

// Stops before the character that may change the state and leaves it to step(). With no such
// character in the buffer, find() gives npos and substr() takes all of it.
void HtmlFilterPass::copyRun(InputBuf& input) {
  // The character that ends a run in each state where plain characters change nothing.
  char stop;
  bool text = false;  // the run is text of the page, as the tree builder sees it
  switch (state_) {
    case State::Data:
      text = true;
      stop = '<';
      break;
    case State::Text:
    case State::Script:
      stop = '<';
      break;
    case State::Comment:
      stop = '-';
      break;
    case State::Bogus:
      stop = '>';
      break;
    case State::CDataSection:
      // After "]]" the next character may end the section: it is stepped.
      if (sectionBrackets_ == 2) return;
      text = true;
      stop = ']';
      break;
    case State::Tag: {
      std::string_view run = input.buffered();
      size_t length = 0;
      while (length < run.size() && !EndsRun(tagState_, run[length])) ++length;
      collect(run.substr(0, length));
      input.skip(length);
      return;
    }
    default:
      return;
  }
  std::string_view run = input.buffered();
  run = run.substr(0, run.find(stop));
  if (!removeContent_) put(run);
  input.skip(run.size());
  // An empty run must not reset the count: in "]]>" the second ']' gives an empty run, and step()
  // has to raise the count from 1 to 2. Any character in between does reset it.
  if (text && !run.empty()) {
    elements_.text();
    sectionBrackets_ = 0;
  }
}

// The shortest tag, "<a>", has three characters, and that minimum also makes text[2] valid after
// "</". A scan length of 0 leaves the tag to step(), which collects it by character. Otherwise
// this sets the fields that hold() and step() would have set, since finishTag() reads them.
bool HtmlFilterPass::takeWholeTag(InputBuf& input) {
  std::string_view text = input.buffered();
  if (text.size() < 3 || text[0] != '<') return false;
  const bool end = text[1] == '/';
  if (!IsAsciiAlpha(text[end ? 2 : 1])) return false;
  const TagScan scan = ScanTag(text, filter_.stripEvents());
  if (scan.length == 0) return false;
  std::string_view tag = text.substr(0, scan.length);
  overflow_ = false;
  endTag_ = end;
  closesContent_ = false;
  tagMayRunScript_ = scan.mayRunScript;
  // Handlers take the tag zero-terminated; without them it is copied straight from the input.
  if (filter_.hasHandlers()) {
    held_.assign(tag);
    tag = held_;
  }
  finishTag(tag);
  // Skipped only after finishTag(): without handlers, the tag is still a view of the input's
  // buffer.
  input.skip(scan.length);
  return true;
}

bool HtmlFilterPass::step(char c) {
  switch (state_) {
    case State::Data:
      if (c == '<') {
        hold(State::TagOpen);
      } else {
        put(c);
        elements_.text();
      }
      return false;
    case State::TagOpen:
    case State::EndTagOpen:
      if (IsAsciiAlpha(c)) {
        endTag_ = state_ == State::EndTagOpen;
        closesContent_ = false;
        tagState_ = TagState::TagName;
        state_ = State::Tag;
        collect({&c, 1});
        return false;
      }
      if (state_ == State::EndTagOpen) {
        // "</>" is nothing to a browser; "</" before anything else opens a bogus comment.
        if (c != '>') {
          release(State::Bogus);
          return true;
        }
        collect({&c, 1});
        release(State::Data);
        return false;
      }
      if (c == '/' || c == '!') {
        collect({&c, 1});
        state_ = c == '/' ? State::EndTagOpen : State::MarkupOpen;
        return false;
      }
      if (c == '?') {
        collect({&c, 1});
        // Only here is an instruction held back, to be judged once "?>" is read. In the other
        // cases "<?" is written at once and the rest passes up to the first '>'.
        if (filter_.xml() && filter_.stripEvents()) {
          state_ = State::Instruction;
        } else {
          release(State::Bogus);
        }
        return false;
      }
      // A '<' before anything else is text; while the filter removes anything, it is written
      // as "&lt;" so that it cannot run into what follows a removed tag and open a new one.
      put(filter_.enforces() ? "&lt;" : "<");
      elements_.text();
      state_ = State::Data;
      return true;
    case State::Tag:
      collectTag(c);
      return false;
    case State::MarkupOpen:
      if (c == '-') {
        collect({&c, 1});
        state_ = State::MarkupDash;
        return false;
      }
      if (c == '[' && filter_.enforces()) {
        collect({&c, 1});
        state_ = State::CDataOpen;
        return false;
      }
      if (filter_.xml() && filter_.enforces()) {
        // The character is read again by stepDeclaration(), so a quote, '[' or '>' right after
        // "<!" already counts.
        declarationQuote_ = 0;
        subsetStart_ = 0;
        inSubset_ = false;
        state_ = State::Declaration;
        return true;
      }
      release(State::Bogus);
      return true;
    case State::MarkupDash:
      if (c != '-') {
        release(State::Bogus);
        return true;
      }
      collect({&c, 1});
      release(State::CommentStart);
      return false;
    // held_ is exactly the part of kOpen matched so far, so its size is the index of the next
    // character expected: with "<![" held, that is kOpen[3], 'C'. The index stays in range because
    // openCData() leaves this state once all nine are held. Case counts: "<![cdata[" is a bogus
    // comment.
    case State::CDataOpen: {
      constexpr std::string_view kOpen = "<![CDATA[";
      if (c != kOpen[held_.size()]) {
        release(State::Bogus);
        return true;
      }
      collect({&c, 1});
      if (held_.size() == kOpen.size()) openCData();
      return false;
    }
    case State::CData:
      collect({&c, 1});
      if (c == '>') closeCData();
      return false;
    case State::CDataSection:
      put(c);
      elements_.text();
      // The count is tested before it is updated, as '>' itself sets it to 0. It stops at 2, so
      // "]]]>" ends the section as "]]>" does.
      if (c == '>' && sectionBrackets_ == 2) state_ = State::Data;
      sectionBrackets_ = c == ']' ? std::min(sectionBrackets_ + 1, 2) : 0;
      return false;
    case State::Instruction:
      collect({&c, 1});
      // The character after "<?xml" decides: "<?xml version" has a space there and stays, while
      // "<?xml-stylesheet" has '-' and is dropped by going to Data without a release.
      if (c == '>' && held_.ends_with("?>")) {
        // Only the XML declaration stays.
        bool declaration = held_.starts_with("<?xml") && held_.size() > 5 &&
                           (IsHtmlSpace(held_[5]) || held_[5] == '?');
        if (declaration) {
          release(State::Data);
        } else {
          state_ = State::Data;
        }
      }
      return false;
    case State::Declaration:
      stepDeclaration(c);
      return false;
    case State::Bogus:
      put(c);
      if (c == '>') state_ = State::Data;
      return false;
    case State::CommentStart:
    case State::CommentStartDash:
    case State::Comment:
    case State::CommentEndDash:
    case State::CommentEnd:
    case State::CommentEndBang:
      return stepComment(c);
    case State::Text:
    case State::TextLt:
    case State::EndOpen:
    case State::EndName:
      return stepContent(c);
    default:
      return stepScript(c);
  }
}

// A comment is written as it is read, nothing of it being held. The branches that return true have
// not written the character, so that it goes out once, when Comment reads it again.
bool HtmlFilterPass::stepComment(char c) {
  State next;
  switch (state_) {
    case State::CommentStart:
    case State::CommentStartDash:
      // "<!-->" and "<!--->" are whole comments.
      if (c == '>') {
        next = State::Data;
      } else if (c == '-') {
        // After "<!--" a single dash may already belong to the end: "<!---->" goes through
        // CommentStartDash and CommentEnd to Data.
        next = state_ == State::CommentStart ? State::CommentStartDash : State::CommentEnd;
      } else {
        state_ = State::Comment;
        return true;
      }
      break;
    case State::Comment:
      next = c == '-' ? State::CommentEndDash : State::Comment;
      break;
    case State::CommentEndDash:
      if (c != '-') {
        state_ = State::Comment;
        return true;
      }
      next = State::CommentEnd;
      break;
    case State::CommentEnd:
      // "-->" ends a comment, "--!>" too; more dashes keep it open.
      if (c == '>') {
        next = State::Data;
      } else if (c == '!') {
        next = State::CommentEndBang;
      } else if (c == '-') {
        next = State::CommentEnd;
      } else {
        state_ = State::Comment;
        return true;
      }
      break;
    default:  // CommentEndBang
      if (c == '>') {
        next = State::Data;
      } else if (c == '-') {
        // This dash may begin a new end: in "--!-->" it leads through CommentEndDash and
        // CommentEnd to Data.
        next = State::CommentEndDash;
      } else {
        state_ = State::Comment;
        return true;
      }
      break;
  }
  put(c);
  state_ = next;
  return false;
}

// Reads the contents of text elements and, for scripts as well, looks for the end tag. Only the
// name in contentName_ ends the contents; whatever else follows "</" is written back as contents.
bool HtmlFilterPass::stepContent(char c) {
  switch (state_) {
    case State::Text:
      if (c == '<') {
        hold(State::TextLt);
      } else {
        put(c);
      }
      return false;
    case State::TextLt:
      // contentName_ is empty for plaintext, so no end tag is looked for and the contents run to
      // the end of the page.
      if (c == '/' && !contentName_.empty()) {
        collect({&c, 1});
        state_ = State::EndOpen;
        return false;
      }
      releaseContent();
      state_ = State::Text;
      return true;
    case State::EndOpen:
      if (IsAsciiAlpha(c)) {
        state_ = State::EndName;
        // The letter is read again, so that EndName compares it with the first letter of the name.
        return true;
      }
      break;
    default: {  // EndName
      // The two characters "</" are not part of the name. For a title, "</ti" gives 2, and
      // contentName_[2], 't', is expected next. A full match still needs a space, '/' or '>' after
      // it, so "</titles>" remains contents.
      size_t matched = held_.size() - 2;
      if (matched < contentName_.size() && AsciiLowerChar(c) == contentName_[matched]) {
        collect({&c, 1});
        return false;
      }
      if (matched == contentName_.size() && (IsHtmlSpace(c) || c == '/' || c == '>')) {
        endTag_ = true;
        // From here the end tag is collected like any other, attributes included; this flag makes
        // finishTag() leave the contents.
        closesContent_ = true;
        tagState_ = TagState::TagName;
        state_ = State::Tag;
        collectTag(c);
        return false;
      }
      break;
    }
  }
  // Not the element's end tag: what was held is part of the contents.
  releaseContent();
  // For a script this may be ScriptEscaped, so a false end tag does not lose the escape.
  state_ = contentState_;
  return true;
}

// Follows a script through three levels: plain, escaped by "<!--", and double escaped by a
// "<script" within that. The level matters because "</script" ends the element in the first two
// and not in the third.
bool HtmlFilterPass::stepScript(char c) {
  switch (state_) {
    case State::Script:
      if (c == '<') {
        hold(State::ScriptLt);
      } else {
        putContent(c);
      }
      return false;
    case State::ScriptLt:
    case State::ScriptEscapedLt: {
      bool escaped = state_ == State::ScriptEscapedLt;
      if (c == '/') {
        collect({&c, 1});
        contentState_ = escaped ? State::ScriptEscaped : State::Script;
        state_ = State::EndOpen;
        return false;
      }
      releaseContent();
      if (!escaped && c == '!') {
        putContent(c);
        state_ = State::ScriptEscapeStart;
        return false;
      }
      // Only inside an escape can a '<' and a letter hide the end tag. The letter is read again so
      // that matchScript() counts it.
      if (escaped && IsAsciiAlpha(c)) {
        scriptMatch_ = 0;
        state_ = State::ScriptDoubleEscapeStart;
      } else {
        state_ = escaped ? State::ScriptEscaped : State::Script;
      }
      return true;
    }
    case State::ScriptEscapeStart:
    case State::ScriptEscapeStartDash:
      // "<!--" escapes the script: a "<script" inside then hides the next "</script".
      if (c != '-') {
        state_ = State::Script;
        return true;
      }
      putContent(c);
      // The second dash leads straight to the state after "--", so the '>' of "<!-->" ends the
      // escape at once.
      state_ = state_ == State::ScriptEscapeStart ? State::ScriptEscapeStartDash
                                                  : State::ScriptEscapedDashDash;
      return false;
    case State::ScriptEscaped:
    case State::ScriptEscapedDash:
    case State::ScriptEscapedDashDash:
      if (c == '<') {
        hold(State::ScriptEscapedLt);
        return false;
      }
      putContent(c);
      if (c == '-') {
        state_ = state_ == State::ScriptEscaped ? State::ScriptEscapedDash
                                                : State::ScriptEscapedDashDash;
      } else if (c == '>' && state_ == State::ScriptEscapedDashDash) {
        state_ = State::Script;
      } else {
        state_ = State::ScriptEscaped;
      }
      return false;
    case State::ScriptDoubleEscapeStart:
    case State::ScriptDoubleEscapeEnd: {
      bool start = state_ == State::ScriptDoubleEscapeStart;
      if (IsHtmlSpace(c) || c == '/' || c == '>') {
        putContent(c);
        bool script = scriptMatch_ == 6;
        // Equal values mean double escaped: "<script" enters it (true, true), and an end tag of
        // another name stays in it (false, false). "<b" and "</script" both give ScriptEscaped.
        state_ = start == script ? State::ScriptDoubleEscaped : State::ScriptEscaped;
        return false;
      }
      if (IsAsciiAlpha(c)) {
        putContent(c);
        matchScript(c);
        return false;
      }
      state_ = start ? State::ScriptEscaped : State::ScriptDoubleEscaped;
      return true;
    }
    case State::ScriptDoubleEscaped:
    case State::ScriptDoubleEscapedDash:
    case State::ScriptDoubleEscapedDashDash:
      // The '<' is written at once instead of held, as no end tag can close the element at this
      // level.
      putContent(c);
      if (c == '<') {
        state_ = State::ScriptDoubleEscapedLt;
      } else if (c == '-') {
        state_ = state_ == State::ScriptDoubleEscaped ? State::ScriptDoubleEscapedDash
                                                      : State::ScriptDoubleEscapedDashDash;
      } else if (c == '>' && state_ == State::ScriptDoubleEscapedDashDash) {
        state_ = State::Script;
      } else {
        state_ = State::ScriptDoubleEscaped;
      }
      return false;
    default:  // ScriptDoubleEscapedLt
      if (c != '/') {
        state_ = State::ScriptDoubleEscaped;
        return true;
      }
      putContent(c);
      scriptMatch_ = 0;
      state_ = State::ScriptDoubleEscapeEnd;
      return false;
  }
}

// The count reaches 6 only for the exact word. A wrong letter, or a seventh as in "scripts", sets
// -1, which lasts until the count is reset at the next name.
void HtmlFilterPass::matchScript(char c) {
  constexpr std::string_view kScript = "script";
  bool matches = scriptMatch_ >= 0 && static_cast<size_t>(scriptMatch_) < kScript.size() &&
                 AsciiLowerChar(c) == kScript[scriptMatch_];
  scriptMatch_ = matches ? scriptMatch_ + 1 : -1;
}

void HtmlFilterPass::finish() {
  switch (state_) {
    case State::TagOpen:
    case State::EndTagOpen:
    case State::MarkupOpen:
    case State::MarkupDash:
    case State::CDataOpen:
    case State::CData:
      // The page ended within a markup start, which is written as it stands, unless it outgrew the
      // limit.
      release(State::Data);
      break;
    case State::Tag:
      // An unfinished tag is written as collected (a browser ignores it); the end tag of a
      // script being removed goes with the script.
      if (!(closesContent_ && removeContent_)) release(State::Data);
      break;
    case State::TextLt:
    case State::EndOpen:
    case State::EndName:
    case State::ScriptLt:
    case State::ScriptEscapedLt:
      releaseContent();
      break;
    // Most other states have already written what they read; an unfinished XML instruction or
    // declaration is still held and goes unwritten.
    default:
      break;
  }
}

// The gate for what this class writes itself. The filter's emit() writes to the output directly,
// so its callers must check for removal first.
void HtmlFilterPass::put(char c) {
  if (skipDepth_ == 0 && !elements_.removing()) output_.putChar(c);
}

void HtmlFilterPass::put(std::string_view text) {
  if (skipDepth_ == 0 && !elements_.removing()) output_.putString(text);
}

void HtmlFilterPass::putContent(char c) {
  if (!removeContent_) put(c);
}

void HtmlFilterPass::hold(State next) {
  held_.assign(1, '<');
  overflow_ = false;
  // Only takeWholeTag() has a scan that may say otherwise; a tag collected by character is taken
  // as able to run script, so that emit() does look at its attributes.
  tagMayRunScript_ = true;
  state_ = next;
}

void HtmlFilterPass::collect(std::string_view text) {
  // This cannot wrap: hold() starts with one character and each addition is cut to the room left.
  // A tag over the limit is still followed to its end, so the state stays right, but its cut text
  // must not be written.
  size_t room = HtmlTagFilter::kMaxTagLength - held_.size();
  if (text.size() > room) {
    overflow_ = true;
    text = text.substr(0, room);
  }
  held_ += text;
}

void HtmlFilterPass::release(State next) {
  if (!overflow_) put(held_);
  state_ = next;
}

// What is held here is no more than "</" and part of contentName_. Where contents are escaped,
// "</b" goes out as "&lt;/b".
void HtmlFilterPass::releaseContent() {
  if (removeContent_) return;
  if (escapeContent_) {
    put("&lt;");
    put(std::string_view(held_).substr(1));
  } else {
    put(held_);
  }
}

void HtmlFilterPass::collectTag(char c) {
  // A NUL inside a tag is dropped: handlers get the tag as one zero-terminated text.
  if (c == '\0') return;
  collect({&c, 1});
  tagState_ = NextTagState(tagState_, c);
  if (tagState_ == TagState::Done) finishTag(held_);
}

void HtmlFilterPass::finishTag(std::string_view tag) {
  // Set first, because enterContent() may replace it with Text or Script further down.
  state_ = State::Data;
  if (skipDepth_ > 0) {
    skipTag(tag);
    return;
  }
  if (closesContent_) {
    closesContent_ = false;
    // Both values are read before enterContent() resets them for the markup that follows.
    bool script = content_ == ContentModel::Script;
    bool removed = removeContent_;
    enterContent(ContentModel::Markup, {}, OpenElements::Reading::Html);
    bool write = !overflow_ && !elements_.removing();
    // A kept script's end tag passes as written, like the script itself.
    if (!script) {
      // endTag() is called before write is looked at, so that the filter's counts of open elements
      // keep up even when nothing is written.
      if (filter_.endTag(tag, KnownElement::Of(filter_.elementName(tag))) && write) {
        filter_.emit(output_, tag, tagMayRunScript_);
      }
    } else if (write && !removed) {
      put(tag);
    }
    return;
  }
  if (endTag_) {
    // Only a filter that changes anything looks at the element.
    const KnownElement element =
        filter_.enforces() ? KnownElement::Of(filter_.elementName(tag)) : KnownElement{};
    // A tag too long to write never reaches the browser.
    bool reaches = filter_.endTag(tag, element) && !overflow_;
    bool removed = elements_.removing();
    // elements_ hears only of tags that the browser receives; one that is dropped must not close
    // anything there.
    if (reaches && followsBuilder_) removed = elements_.ended(tag, element);
    if (reaches && !removed) filter_.emit(output_, tag, tagMayRunScript_);
    return;
  }
  finishStartTag(tag);
}

void HtmlFilterPass::finishStartTag(std::string_view tag) {
  const bool xml = filter_.xml();
  const std::string_view name = filter_.elementName(tag);
  const KnownElement element = KnownElement::Of(name);
  const ContentModel model = ContentModelOf(element);
  // Only the elements with text contents of their own in HTML ask how they are read.
  OpenElements::Reading reading = OpenElements::Reading::Html;
  // Asked before started() is told of this tag, so the answer rests on the elements open around
  // it.
  if (followsBuilder_ && model != ContentModel::Markup) {
    reading = elements_.contentsOf(tag, element);
  }
  HtmlTagFilter::Start start = filter_.startTag(tag, element, model, reading);
  // A tag too long to write never reaches the browser.
  if (overflow_) start = {ContentModel::Markup, false, false};
  if (xml) {
    if (start.reaches) filter_.emit(output_, tag, tagMayRunScript_);
    // The only contents an XML element has are those of a script being removed.
    if (start.model == ContentModel::Script && !tag.ends_with("/>")) {
      // The prefix stays in the name here, unlike in elementName(), because skipTag() compares
      // whole names: "<svg:script>" is ended by "</svg:script>", not by "</script>".
      skipName_ = TagNameOf(tag);
      skipDepth_ = 1;
    }
    return;
  }
  if (start.reaches && followsBuilder_) elements_.started(tag, element, start.removed);
  // The element may stand in what is being removed, or end it (a breakout tag).
  if (start.reaches && !start.removed && !elements_.removing()) {
    filter_.emit(output_, tag, tagMayRunScript_);
  }
  // Comes last, as it changes the state for the next character. For a dropped start tag the filter
  // has already chosen the model that fits what is left.
  enterContent(start.model, name, reading);
}

// With "<script><script/></script>", the first tag set the depth to 1, the empty element leaves it
// there, and the end tag brings it to 0, where writing resumes. That end tag itself is not
// written, as finishTag() returns after this call.
void HtmlFilterPass::skipTag(std::string_view tag) {
  if (TagNameOf(tag) != skipName_) return;
  if (endTag_) {
    --skipDepth_;
  } else if (!tag.ends_with("/>")) {
    ++skipDepth_;
  }
}

void HtmlFilterPass::enterContent(ContentModel model, std::string_view name,
                                  OpenElements::Reading reading) {
  content_ = model;
  removeContent_ = model == ContentModel::Script && filter_.stripEvents();
  // Text the browser may read as markup is made text for both readings.
  escapeContent_ = (model == ContentModel::Text || model == ContentModel::PlainText) &&
                   filter_.enforces() && reading == OpenElements::Reading::Unsure;
  contentName_.clear();
  switch (model) {
    case ContentModel::Markup:
      // The state stays as finishTag() set it, Data, and contentName_ stays empty.
      return;
    case ContentModel::Script:
      state_ = contentState_ = State::Script;
      break;
    case ContentModel::Text:
    case ContentModel::PlainText:
      state_ = contentState_ = State::Text;
      break;
  }
  if (model != ContentModel::PlainText) {
    // Copied, since name is a view of the tag and held_ is reused at the next '<'. Lower case is
    // what stepContent() compares with.
    for (char c : name) contentName_ += AsciiLowerChar(c);
  }
}

void HtmlFilterPass::openCData() {
  OpenElements::Reading reading =
      filter_.xml() ? OpenElements::Reading::Foreign : elements_.markedSection();
  switch (reading) {
    case OpenElements::Reading::Html:
      // A bogus comment, up to the first '>'.
      release(State::Bogus);
      break;
    case OpenElements::Reading::Foreign:
      release(State::CDataSection);
      sectionBrackets_ = 0;
      break;
    case OpenElements::Reading::Unsure:
      // Nothing is written yet: what is held up to the first '>' decides in closeCData().
      state_ = State::CData;
      break;
  }
}

void HtmlFilterPass::closeCData() {
  std::string_view held = held_;
  state_ = State::Data;
  if (overflow_) return;
  // A browser ends "<![CDATA[" at its first '>' in HTML and at "]]>" in SVG and MathML. When
  // the two differ, the section is made text, so that both read what follows as markup.
  if (held.ends_with("]]>")) {
    put(held);
    return;
  }
  put("&lt;");
  // For "<![CDATA[<b>", "&lt;" is written and "![CDATA[<b>" is read again, so "<b>" is filtered as
  // a tag. Without its '<' the text cannot open the same section twice.
  readAgain(held.substr(1));
}

void HtmlFilterPass::readAgain(std::string_view text) {
  // What is left of an earlier text to read again follows the new one, keeping the order of the
  // page.
  again_ = std::string(text) + again_.substr(againAt_);
  againAt_ = 0;
}

void HtmlFilterPass::stepDeclaration(char c) {
  collect({&c, 1});
  // Inside quotes only the matching quote counts, in the subset too, so a ']' or '>' in an
  // entity's value ends nothing.
  if (declarationQuote_ != 0) {
    if (c == declarationQuote_) declarationQuote_ = 0;
  } else if (c == '"' || c == '\'') {
    declarationQuote_ = c;
  } else if (c == '[' && subsetStart_ == 0) {
    // 0 can stand for no subset because held_[0] is the '<'. In "<!DOCTYPE a [" the bracket is at
    // 12, so "<!DOCTYPE a " is written, then ">".
    subsetStart_ = held_.size() - 1;
    inSubset_ = true;
  } else if (c == ']' && inSubset_) {
    inSubset_ = false;
  } else if (c == '>' && !inSubset_) {
    // The internal subset goes: its entities could hold markup that the filter never reads.
    // The declaration is closed where the filter ends it, so a browser ends it there too.
    state_ = State::Data;
    if (overflow_) return;
    if (subsetStart_ == 0) {
      put(held_);
    } else {
      put(std::string_view(held_).substr(0, subsetStart_));
      put(">");
    }
  }
}
