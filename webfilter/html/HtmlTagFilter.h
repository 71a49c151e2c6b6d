// HtmlTagFilter: copies an HTML byte stream from an InputBuf to an OutputBuf in one pass,
// without the active content a site may not use. Text is copied as it arrives; only tags are
// collected. With strip-events on, every attribute that can run script goes from every tag,
// and script elements vanish with their contents; with strip-objects on, applets and
// ActiveX-style objects (objects with a classid) lose their tags; and every tag written goes
// first to the caller's tag handlers, which may rewrite it. With both switches off and no
// handler table, the page passes byte for byte (but for NUL bytes inside tags).
//
// The filter reads the page with the rules of an HTML5 browser's tokenizer, so that it never
// takes for text or comment what the browser takes for a tag: '<' opens a tag only before a
// letter, '/', '!' or '?'; comments end as browsers end them ("<!-->", "--!>"); the contents of
// script, style, title, textarea, xmp, iframe, noembed, noframes, noscript and plaintext run to
// their end tag. Where a browser reads the same bytes two ways (those contents are markup in
// SVG and MathML; "<![CDATA[" ends at its first '>' in HTML but at "]]>" in SVG), the filter,
// when it enforces anything, makes them text for both: each '<' in those contents is written
// as "&lt;", and so is the '<' of a CDATA section that the two would end in different places.
// Then a '<' that is text anyway is written as "&lt;" too, so that it cannot run into what follows
// a removed tag.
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

  // Filters the whole input into the output (without flushing it).
  void filter(InputBuf& input, OutputBuf& output);

  // Writes one complete, zero-terminated tag as the filter does: without the attributes that
  // can run script when strip-events is on; not at all when strip-objects drops it; through
  // the handler of its name when the table has one.
  void emitTag(OutputBuf& output, const char* tag);

 private:
  friend class HtmlFilterPass;

  // The tags below are complete and zero-terminated. `mayRunScript` false: the tag is known
  // to hold no attribute that can run script (TagScan).
  void emit(OutputBuf& output, std::string_view tag, bool mayRunScript = true);
  // A start tag has been read: keeps count of applets and objects, writes the tag unless
  // `write` is false, and says how the element's contents are to be read.
  ContentModel startTag(OutputBuf& output, std::string_view tag, bool write, bool mayRunScript);
  // An end tag has been read.
  void endTag(OutputBuf& output, std::string_view tag, bool write, bool mayRunScript);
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
  int appletDepth_ = 0;  // applets open
  int objectDepth_ = 0;  // objects open
  IntStack classids_;    // depths at which an object with a classid was opened
};
