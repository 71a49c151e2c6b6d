// HtmlFilterPass: one run of an HtmlTagFilter over one page: the tokenizer's state machine,
// fed character by character (a run of characters that changes no state is taken at once),
// the tag being collected, and what is held back. Text is written as it arrives; a tag, and a
// '<' that may start one, are held until they are complete.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ContentModel.h"
#include "TagSyntax.h"

class HtmlTagFilter;
class InputBuf;
class OutputBuf;

class HtmlFilterPass {
 public:
  HtmlFilterPass(HtmlTagFilter& filter, OutputBuf& output);
  HtmlFilterPass(const HtmlFilterPass&) = delete;
  HtmlFilterPass& operator=(const HtmlFilterPass&) = delete;

  void run(InputBuf& input);

 private:
  enum class State : unsigned char {
    Data,
    TagOpen,     // "<" held
    EndTagOpen,  // "</" held
    Tag,         // collecting a tag; tagState_ says where in it
    MarkupOpen,  // "<!" held
    MarkupDash,  // "<!-" held
    CDataOpen,   // "<![" and the start of "CDATA[" held
    CData,       // "<![CDATA[…" held up to its first '>'
    Bogus,       // "<!…", "<?…" or "</…" that is no tag, up to '>'
    CommentStart,
    CommentStartDash,
    Comment,
    CommentEndDash,
    CommentEnd,
    CommentEndBang,
    // The contents of a text or plaintext element.
    Text,
    TextLt,  // "<" held
    // The end tag of an element's contents; shared by text and script contents.
    EndOpen,  // "</" held
    EndName,  // "</" and the start of the element's name held
    // The contents of a script element.
    Script,
    ScriptLt,  // "<" held
    ScriptEscapeStart,
    ScriptEscapeStartDash,
    ScriptEscaped,
    ScriptEscapedDash,
    ScriptEscapedDashDash,
    ScriptEscapedLt,  // "<" held
    ScriptDoubleEscapeStart,
    ScriptDoubleEscaped,
    ScriptDoubleEscapedDash,
    ScriptDoubleEscapedDashDash,
    ScriptDoubleEscapedLt,
    ScriptDoubleEscapeEnd,
  };

  // Takes the run of buffered characters that the current state passes unchanged.
  void copyRun(InputBuf& input);
  // Takes one character; returns true when it is to be read again in the new state.
  bool step(char c);
  bool stepComment(char c);
  bool stepContent(char c);
  bool stepScript(char c);
  void finish();

  void put(char c);
  void put(std::string_view text);
  // Writes a character of the element's contents (nothing while a script is being removed).
  void putContent(char c);

  // Starts holding back at a '<'.
  void hold(State next);
  // Adds to what is held; once the held text reaches the tag length limit, it is dropped.
  void collect(std::string_view text);
  // Writes what is held as it stands.
  void release(State next);
  // Writes what is held in an element's contents (with its '<' as "&lt;" where they are
  // escaped; nothing of a script being removed).
  void releaseContent();
  void collectTag(char c);
  void finishTag();
  void enterContent(ContentModel model, std::string_view name);
  void closeCData();
  // Reads the text again before the rest of the input.
  void readAgain(std::string_view text);
  // Follows the name of a "<script" or "</script" inside an escaped script.
  void matchScript(char c);

  HtmlTagFilter& filter_;
  OutputBuf& output_;
  State state_ = State::Data;

  std::string held_;       // the tag or markup start being collected
  bool overflow_ = false;  // the held text reached the limit and is dropped
  TagState tagState_ = TagState::TagName;
  bool endTag_ = false;
  bool closesContent_ = false;  // the tag being collected ends the element's contents

  ContentModel content_ = ContentModel::Markup;
  std::string contentName_;           // the element whose end tag ends its contents
  State contentState_ = State::Text;  // where the contents go on after a false end tag
  bool removeContent_ = false;        // a script being removed: nothing of it is written
  bool escapeContent_ = false;        // a '<' in the contents is written as "&lt;"
  int scriptMatch_ = 0;               // letters of "script" matched; -1 after a mismatch

  std::string again_;  // text read again before the input
  size_t againAt_ = 0;
};
