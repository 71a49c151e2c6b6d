// HtmlFilterPass: one run of an HtmlTagFilter over one page: the tokenizer's state machine,
// fed character by character (a run of characters that changes no state is taken at once),
// the tag being collected, and what is held back. Text is written as it arrives; a tag, and a
// '<' that may start one, are held until they are complete. A tag that lies whole in the
// input's buffer is read in one go (TagScan) and, when nothing in it is to change, copied
// through as it stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ContentModel.h"
#include "OpenElements.h"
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
  const OpenElements& elements() const { return elements_; }

 private:
  enum class State : unsigned char {
    Data,
    TagOpen,       // "<" held
    EndTagOpen,    // "</" held
    Tag,           // collecting a tag; tagState_ says where in it
    MarkupOpen,    // "<!" held
    MarkupDash,    // "<!-" held
    CDataOpen,     // "<![" and the start of "CDATA[" held
    CData,         // "<![CDATA[…" held up to its first '>', not known to be a section
    CDataSection,  // a CDATA section, written as it comes, up to "]]>"
    Bogus,         // "<!…", "<?…" or "</…" that is no tag, up to '>'
    // XML only.
    Instruction,  // "<?…" held up to "?>"
    Declaration,  // "<!…" held up to its '>' outside quotes and its internal subset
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
  // In the data state, takes a start or end tag that lies whole in the buffer; false when
  // none does.
  bool takeWholeTag(InputBuf& input);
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
  // `tag`: held_, or a whole tag in the input's buffer when no handler needs it zero-terminated.
  void finishTag(std::string_view tag);
  void finishStartTag(std::string_view tag);
  void enterContent(ContentModel model, std::string_view name, OpenElements::Reading reading);
  // "<![CDATA[" has been read whole.
  void openCData();
  void closeCData();
  void stepDeclaration(char c);
  // A tag read while an XML script element is being removed: keeps count of the elements of
  // its name opened inside it.
  void skipTag(std::string_view tag);
  // Reads the text again before the rest of the input.
  void readAgain(std::string_view text);
  // Follows the name of a "<script" or "</script" inside an escaped script.
  void matchScript(char c);

  HtmlTagFilter& filter_;
  OutputBuf& output_;
  State state_ = State::Data;
  // The tree builder's choices are followed in HTML, where the filter changes anything: with
  // nothing changed, the page passes as it is however it reads.
  const bool followsBuilder_;
  OpenElements elements_;

  std::string held_;       // the tag or markup start being collected
  bool overflow_ = false;  // the held text reached the limit and is dropped
  TagState tagState_ = TagState::TagName;
  bool endTag_ = false;
  bool closesContent_ = false;   // the tag being collected ends the element's contents
  bool tagMayRunScript_ = true;  // false: TagScan found no attribute that can run script

  ContentModel content_ = ContentModel::Markup;
  std::string contentName_;           // the element whose end tag ends its contents
  State contentState_ = State::Text;  // where the contents go on after a false end tag
  bool removeContent_ = false;        // a script being removed: nothing of it is written
  bool escapeContent_ = false;        // a '<' in the contents is written as "&lt;"
  int scriptMatch_ = 0;               // letters of "script" matched; -1 after a mismatch
  int sectionBrackets_ = 0;           // ']' just read in a CDATA section (at most 2 count)

  // XML: the script element being removed, and how many elements of its name are open.
  std::string skipName_;
  int skipDepth_ = 0;
  // XML: inside a declaration, the quote open (or 0), the internal subset's start (or 0) and
  // whether the subset is open.
  char declarationQuote_ = 0;
  size_t subsetStart_ = 0;
  bool inSubset_ = false;

  std::string again_;  // text read again before the input
  size_t againAt_ = 0;
};
