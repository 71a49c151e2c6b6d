// OpenElements: the part of an HTML5 browser's tree builder that decides how its tokenizer
// reads a page, followed over the tags the filter writes. The builder decides whether the
// contents of a start tag such as "style" or "title" are text up to the end tag (an HTML
// element) or markup (an SVG or MathML element), whether "<![CDATA[" opens a CDATA section
// (in SVG and MathML) or a bogus comment (in HTML), and whether it takes such a start tag at all
// (in a select or a frameset it may not).
//
// The model keeps the stack of open elements from the first SVG or MathML element up, with the
// foreign content rules: breakout tags, integration points, end tags matched by name. Below it,
// in HTML, it keeps a rough stack of its own only to learn whether the builder may reopen
// formatting elements by itself: one reopened inside an integration point would leave the
// builder in HTML where the model would be back in SVG. Wherever the builder's choice depends
// on more than the model follows (table modes, misnested HTML inside an integration point, an
// end tag that the builder hands to the HTML rules, what browsers of different years do), the
// model says it is no longer sure, and stays so to the end of the page: the filter then writes
// what both readings take alike.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ElementKinds.h"

class OpenElements {
 public:
  // How the browser reads what a start tag or "<![CDATA[" begins: as HTML, as SVG or MathML, or
  // not known for sure.
  enum class Reading : unsigned char { Html, Foreign, Unsure };

  OpenElements();

  // How the contents of the element a start tag (complete, "<name …>", and its element)
  // opens are read: Html when they are the element's text (for the elements that have
  // text contents in HTML), Foreign when they are markup, Unsure when the builder might take
  // the tag either way or not at all.
  Reading contentsOf(std::string_view tag, KnownElement element) const;
  // How "<![CDATA[" is read here: Foreign opens a CDATA section, Html a bogus comment.
  Reading markedSection() const;
  // Whether the builder's reading is followed for sure.
  bool sure() const { return !unsure_; }

  // A start tag that reaches the page (or would, but for a removal around it). `removed`: the
  // element is removed whole by the filter (an SVG or MathML script): what it holds is not
  // written until it ends.
  void started(std::string_view tag, KnownElement element, bool removed = false) {
    using namespace ElementKind;
    // Most tags stand outside SVG and MathML and only open an element, or not even that (a
    // void element, one with text contents); a block closes no paragraph when none is open.
    if (!unsure_ && stack_.empty()) {
      const uint16_t kinds = element.kinds;
      if (!(kinds & kOutsideRules)) return outsidePush(element);
      // A link or nobr while none is open.
      if ((kinds & kFormatting) && openLinks_ == 0 && openNobrs_ == 0) {
        return outsidePush(element);
      }
      if (!(kinds & (kNamed | kClosesP))) {
        if (!(kinds & (kListItem | kTable | kImpliedEnd))) return;  // void or text contents
      } else if (!(kinds & (kNamed | kListItem | kHeading | kTable | kVoid | kTextContents)) &&
                 openParagraphs_ == 0) {
        return outsidePush(element);
      }
    }
    start(tag, element, removed);
  }
  // An end tag that reaches the page, other than the one that ends an element's text contents.
  // Returns whether it belongs to what is being removed (it is not to be written).
  bool ended(std::string_view tag, KnownElement element) {
    // Most end tags close the element opened last outside SVG and MathML.
    if (!unsure_ && stack_.empty() && !outside_.empty() && outside_.back().name == element.name) {
      if (element.name == kSelectName) selectOpen_ = false;
      outsideResize(outside_.size() - 1);
      return false;
    }
    return end(tag, element);
  }
  // Characters were written in the data state.
  void text() {
    if (watchText_) touchIntegrationPoint();
  }
  // Inside an element that is being removed whole: nothing is to be written.
  bool removing() const { return removed_ > 0; }
  // Not inside any SVG or MathML element, for sure.
  bool inHtml() const { return !unsure_ && stack_.empty(); }

 private:
  // Beyond this many open HTML elements outside foreign content the model gives up following
  // them.
  static constexpr size_t kMostOutside = 1024;
  static constexpr ElementName kSelectName = ElementName::Of("select");

  void start(std::string_view tag, KnownElement element, bool removed);
  bool end(std::string_view tag, KnownElement element);

  enum class Ns : unsigned char { Html, Svg, MathMl };
  enum class Point : unsigned char {
    None,
    Html,           // HTML integration point: start tags and text are HTML
    MathText,       // MathML text integration point: likewise but for mglyph and malignmark
    AnnotationXml,  // MathML annotation-xml that is no integration point: "svg" is HTML
  };
  struct Element {
    ElementName name;
    Ns ns;
    Point point = Point::None;
    bool touched = false;  // integration point whose HTML may hold reopened formatting elements
    bool removed = false;
  };
  using Named = KnownElement;

  // Rules by where the token is processed.
  void startOutside(Named tag, bool selfClosing);
  void startInHtml(Named tag, bool selfClosing);
  void startForeign(Named tag, std::string_view text, bool selfClosing, bool removed);
  void endOutside(Named tag);
  void endInHtml(Named tag);
  // Whether the end tag closes an element being removed, itself. `bare`: the tag holds nothing
  // but its name ("</name>").
  bool endForeign(Named tag, bool bare);
  // An end tag of foreign content that no open SVG or MathML element takes.
  void endReachesHtml(Named tag, bool insidePoint);

  // Whether a start tag with the current node at `top` is processed by the HTML rules.
  static bool HtmlRulesAt(const Element& top, ElementName name);
  static bool Breaks(Named tag, std::string_view text);
  // How the contents of an HTML element of that name are read where it starts.
  Reading htmlContents(ElementName name) const;
  // Whether the stack above the innermost integration point holds an open p in button scope.
  bool paragraphInPoint() const;

  void push(Element element);
  void popTo(size_t size);
  void touchIntegrationPoint();
  void becomeUnsure();
  void updateWatch();

  // The HTML elements outside foreign content, kept roughly (see startOutside).
  // The topmost open element of that name, searched down to an element of one of the kinds in
  // `bounds` (or to a select); -1 when none.
  long outsideFind(ElementName name, uint16_t bounds) const;
  // Closes the element at `at` and everything above it.
  void outsideClose(size_t at);
  // Opens an element outside, keeps only the `size` lowest, or takes out the one at `at`,
  // counting what comes and goes.
  void outsidePush(Named tag) {
    if (outside_.size() >= kMostOutside) {
      dirty_ = true;
      return;
    }
    outside_.push_back(tag);
    if (tag.kinds & ElementKind::kCounted) ++*counterOf(tag.name);
  }
  void outsideResize(size_t size) {
    for (size_t i = size; i < outside_.size(); ++i) {
      if (outside_[i].kinds & ElementKind::kCounted) --*counterOf(outside_[i].name);
    }
    outside_.resize(size);
  }
  void outsideErase(size_t at);
  // The count of open elements outside of that name, for the names searched for often; null
  // for another name.
  const int* counterOf(ElementName name) const;
  int* counterOf(ElementName name) {
    return const_cast<int*>(static_cast<const OpenElements*>(this)->counterOf(name));
  }
  // The element the generic end tag rule may close: the topmost of that name, or, for a name
  // the builder does not know, of any such name, searched down to a special element; -1 when
  // none.
  long outsideGenericEnd(Named tag) const;

  std::vector<Element> stack_;  // from the first SVG or MathML element up
  std::vector<Named> outside_;  // the HTML elements below it
  bool unsure_ = false;
  bool dirty_ = false;  // the builder may reopen formatting elements by itself
  bool selectOpen_ = false;
  bool framesetSeen_ = false;
  bool watchText_ = false;
  int removed_ = 0;  // removed elements on the stack
  // Open elements outside, of the names searched for with every paragraph, list item or link.
  int openParagraphs_ = 0;
  int openListItems_ = 0;
  int openLinks_ = 0;
  int openNobrs_ = 0;
  int openButtons_ = 0;
};
