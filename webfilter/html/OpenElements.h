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
#include <string>
#include <string_view>
#include <vector>

class OpenElements {
 public:
  // How the browser reads what a start tag or "<![CDATA[" begins: as HTML, as SVG or MathML, or
  // not known for sure.
  enum class Reading : unsigned char { Html, Foreign, Unsure };

  OpenElements();

  // How the contents of the element a start tag (complete, "<name …>") opens are read: Html
  // when they are the element's text (for the elements that have text contents in HTML),
  // Foreign when they are markup, Unsure when the builder might take the tag either way or
  // not at all.
  Reading contentsOf(std::string_view tag) const;
  // How "<![CDATA[" is read here: Foreign opens a CDATA section, Html a bogus comment.
  Reading markedSection() const;
  // Whether the builder's reading is followed for sure.
  bool sure() const { return !unsure_; }

  // A start tag that reaches the page (or would, but for a removal around it). `removed`: the
  // element is removed whole by the filter (an SVG or MathML script): what it holds is not
  // written until it ends.
  void started(std::string_view tag, bool removed = false);
  // An end tag that reaches the page, other than the one that ends an element's text contents.
  // Returns whether it belongs to what is being removed (it is not to be written).
  bool ended(std::string_view tag);
  // Characters were written in the data state.
  void text() {
    if (watchText_) touchIntegrationPoint();
  }
  // Inside an element that is being removed whole: nothing is to be written.
  bool removing() const { return removed_ > 0; }
  // Not inside any SVG or MathML element, for sure.
  bool inHtml() const { return !unsure_ && stack_.empty(); }

 private:
  enum class Ns : unsigned char { Html, Svg, MathMl };
  enum class Point : unsigned char {
    None,
    Html,           // HTML integration point: start tags and text are HTML
    MathText,       // MathML text integration point: likewise but for mglyph and malignmark
    AnnotationXml,  // MathML annotation-xml that is no integration point: "svg" is HTML
  };
  struct Element {
    std::string name;  // lower case
    Ns ns;
    Point point = Point::None;
    bool touched = false;  // integration point whose HTML may hold reopened formatting elements
    bool removed = false;
  };

  // Rules by where the token is processed.
  void startOutside(const std::string& name, bool selfClosing);
  void startInHtml(const std::string& name, bool selfClosing);
  void startForeign(const std::string& name, std::string_view tag, bool selfClosing, bool removed);
  void endOutside(const std::string& name);
  void endInHtml(const std::string& name);
  // Whether the end tag closes an element being removed, itself.
  bool endForeign(const std::string& name);
  // An end tag of foreign content that no open SVG or MathML element takes.
  void endReachesHtml(const std::string& name, bool insidePoint);

  // Whether a start tag with the current node at `top` is processed by the HTML rules.
  static bool HtmlRulesAt(const Element& top, std::string_view name);
  static bool Breaks(std::string_view name, std::string_view tag);
  // How the contents of an HTML element of that name are read where it starts.
  Reading htmlContents(std::string_view name) const;
  // Whether the stack above the innermost integration point holds an open p in button scope.
  bool paragraphInPoint() const;

  void push(Element element);
  void popTo(size_t size);
  void touchIntegrationPoint();
  void becomeUnsure();
  void updateWatch();

  // The HTML elements outside foreign content, kept roughly (see startOutside).
  struct Outside {
    std::string name;
    uint16_t kinds;
  };
  // The topmost open element of that name, searched down to an element of one of the kinds in
  // `bounds` (or to a select); -1 when none.
  long outsideFind(std::string_view name, uint16_t bounds) const;
  // Closes the element at `at` and everything above it.
  void outsideClose(size_t at);
  // The element the generic end tag rule may close: the topmost of that name, or, for a name
  // the builder does not know, of any such name, searched down to a special element; -1 when
  // none.
  long outsideGenericEnd(std::string_view name) const;

  std::vector<Element> stack_;    // from the first SVG or MathML element up
  std::vector<Outside> outside_;  // the HTML elements below it
  bool unsure_ = false;
  bool dirty_ = false;  // the builder may reopen formatting elements by itself
  bool selectOpen_ = false;
  bool framesetSeen_ = false;
  bool watchText_ = false;
  int removed_ = 0;  // removed elements on the stack
};
