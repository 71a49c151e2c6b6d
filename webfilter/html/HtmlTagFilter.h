// HtmlTagFilter: copies an HTML byte stream from an InputBuf to an OutputBuf in one pass,
// without the active content a site may not use. Text is copied as it arrives; only tags are
// collected. With strip-events on, every attribute that can run script goes from every tag,
// and script elements vanish with their contents; with strip-objects on, applets and
// ActiveX-style objects (objects with a classid) lose their tags and parameters (what else they
// hold is their fallback and stays); and every tag written goes first to the caller's tag
// handlers, which may rewrite it. With both switches off and no handler table, the page passes
// byte for byte (but for NUL bytes inside tags).
//
// The filter reads the page with the rules of an HTML5 browser's tokenizer, so that it never
// takes for text or comment what the browser takes for a tag: '<' opens a tag only before a
// letter, '/', '!' or '?'; comments end as browsers end them ("<!-->", "--!>"); the contents of
// script, style, title, textarea, xmp, iframe, noembed, noframes, noscript and plaintext run to
// their end tag, and pass as they are. Which of those states the tokenizer is in is the tree
// builder's choice: in SVG and MathML those elements hold markup and "<![CDATA[" opens a section
// that ends at "]]>" (in HTML, a bogus comment to the first '>'); the filter follows the
// builder there (OpenElements.h). Where it cannot be sure which way a browser reads the bytes,
// and it enforces anything, it writes them so that both readings take them as text: each '<' in
// those contents is written as "&lt;", and so is the '<' of a CDATA section that the two would
// end in different places. A '<' that is text in the data state is written as "&lt;" too, so
// that it cannot run into what follows a removed tag.
//
// A document of an XML type (XHTML, SVG, any XML) is read as an XML parser reads it: elements
// and attributes are known by their local names, so that a namespace prefix ("svg:script",
// "x:onload") hides nothing; no element has text contents of its own; a CDATA section ends
// only at "]]>". With strip-events on, a script element goes whole (up to its matching end
// tag), processing instructions other than the XML declaration go (a style sheet could be an
// XSLT program that writes scripts), and while the filter enforces anything the internal
// subset of a DOCTYPE goes (its entities could bring in tags the filter never sees).
//
// With strip-events on, SVG animations that would set a link to a script address go
// (ScriptAnimation.h), in HTML and XML alike.
#pragma once

#include <cstddef>
#include <string_view>

#include "ContentModel.h"
#include "IntStack.h"
#include "OpenElements.h"

class InputBuf;
class OutputBuf;
struct TagHandler;

class HtmlTagFilter {
 public:
  // A tag longer than this is dropped whole.
  static constexpr size_t kMaxTagLength = size_t{8} << 20;

  HtmlTagFilter() = default;

  // The table (ended by a row with a null name) and the context handed to every handler.
  void setTagHandlers(const TagHandler* table, void* context);
  void setStripEvents(bool on) { stripEvents_ = on; }
  void setStripObjects(bool on) { stripObjects_ = on; }
  void setXml(bool on) { xml_ = on; }
  bool stripEvents() const { return stripEvents_; }
  bool xml() const { return xml_; }
  bool hasHandlers() const { return table_ != nullptr; }
  // Whether the filter changes anything at all: a switch is on or handlers are given.
  bool enforces() const { return stripEvents_ || stripObjects_ || table_; }
  // While a page is filtered: whether the tag being written stands in HTML for sure (not in
  // SVG or MathML), where a handler may write an element of its own beside it.
  bool inHtml() const { return elements_ && elements_->inHtml(); }

  // Filters the whole input into the output (without flushing it).
  void filter(InputBuf& input, OutputBuf& output);

  // Writes one complete, zero-terminated tag as the filter does: without the attributes that
  // can run script when strip-events is on; not at all when strip-objects drops it; through
  // the handler of its name when the table has one.
  void emitTag(OutputBuf& output, const char* tag);

 private:
  friend class HtmlFilterPass;

  // The tags below are complete and zero-terminated.
  //
  // Writes the tag as the filter does, once it is known to reach the page: without the
  // attributes that can run script when strip-events is on (`mayRunScript` false: TagScan found
  // none), through the handler of its name.
  void emit(OutputBuf& output, std::string_view tag, bool mayRunScript = true);
  // A start tag has been read, whose element's contents the browser reads as `reading` says:
  // keeps count of applets and objects, and says how the contents are to be read and whether
  // the element reaches the page.
  struct Start {
    ContentModel model;
    bool reaches;  // the browser gets the element (unless a handler drops it)
    bool removed;  // the element goes whole, with everything it holds (an SVG or MathML script)
  };
  // `element`: of elementName(tag); `model`: ContentModelOf(element).
  Start startTag(std::string_view tag, KnownElement element, ContentModel model,
                 OpenElements::Reading reading);
  // An end tag (and its element) has been read: keeps count of applets and objects; whether
  // it reaches the page.
  bool endTag(std::string_view tag, KnownElement element);
  bool dropsObjectTag(std::string_view tag) const;
  // The name the filter knows the tag's element by: in XML, without its prefix.
  std::string_view elementName(std::string_view tag) const;
  // The table's row for the tag; null when none.
  const TagHandler* findRow(std::string_view tag) const;

  const TagHandler* table_ = nullptr;
  void* context_ = nullptr;
  bool stripEvents_ = false;
  bool stripObjects_ = false;
  bool xml_ = false;
  int appletDepth_ = 0;                     // applets open
  int objectDepth_ = 0;                     // objects open
  IntStack classids_;                       // depths at which an object with a classid was opened
  const OpenElements* elements_ = nullptr;  // of the page being filtered
};
