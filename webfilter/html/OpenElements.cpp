#include "OpenElements.h"

#include <algorithm>

#include "CharacterReferences.h"
#include "ElementKinds.h"
#include "HtmlChars.h"
#include "SplitTagAttributes.h"

using namespace ElementKind;

namespace {

// Search bounds beyond the kinds of ElementKinds.h.
constexpr uint16_t kButtonBound = 1 << 14;  // button scope: a button bounds it too
constexpr uint16_t kListBound = 1 << 15;    // list item scope: ol and ul bound it too

// Beyond this many open HTML elements outside foreign content the model gives up following them.
constexpr size_t kMostOutside = 1024;

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = AsciiLowerChar(c);
  return lowered;
}

// An annotation-xml whose encoding is HTML is an HTML integration point.
bool AnnotatesHtml(std::string_view tag) {
  for (const TagAttribute& attribute : SplitTagAttributes(tag)) {
    if (!EqualsIgnoringCase(attribute.name, "encoding")) continue;
    std::string value = DecodeCharacterReferences(attribute.value);
    return EqualsIgnoringCase(value, "text/html") ||
           EqualsIgnoringCase(value, "application/xhtml+xml");
  }
  return false;
}

}  // namespace

OpenElements::OpenElements() {
  stack_.reserve(16);
  outside_.reserve(64);
}

OpenElements::Reading OpenElements::contentsOf(std::string_view tag) const {
  if (unsure_) return Reading::Unsure;
  std::string name = Lowered(TagNameOf(tag));
  if (stack_.empty()) return htmlContents(name);
  const Element& top = stack_.back();
  if (top.ns == Ns::Html || HtmlRulesAt(top, name) || Breaks(name, tag)) {
    return htmlContents(name);
  }
  return Reading::Foreign;
}

OpenElements::Reading OpenElements::markedSection() const {
  if (unsure_) return Reading::Unsure;
  if (stack_.empty() || stack_.back().ns == Ns::Html) return Reading::Html;
  return stack_.back().touched ? Reading::Unsure : Reading::Foreign;
}

OpenElements::Reading OpenElements::htmlContents(std::string_view name) const {
  // An old builder ignores these start tags in a select, every builder in a frameset.
  if (selectOpen_ && name != "script") return Reading::Unsure;
  if (framesetSeen_ && name != "noframes" && name != "script") return Reading::Unsure;
  return Reading::Html;
}

void OpenElements::started(std::string_view tag, bool removed) {
  if (unsure_) return;
  std::string name = Lowered(TagNameOf(tag));
  // Read only where it counts: in foreign content, and for the elements that start it.
  bool selfClosing = (!stack_.empty() || name == "svg" || name == "math") && IsSelfClosingTag(tag);
  if (stack_.empty()) {
    startOutside(name, selfClosing);
  } else if (stack_.back().ns == Ns::Html || HtmlRulesAt(stack_.back(), name)) {
    startInHtml(name, selfClosing);
  } else {
    startForeign(name, tag, selfClosing, removed);
  }
  updateWatch();
}

bool OpenElements::ended(std::string_view tag) {
  if (unsure_) return false;
  std::string name = Lowered(TagNameOf(tag));
  bool removed = false;
  if (stack_.empty()) {
    endOutside(name);
  } else if (stack_.back().ns == Ns::Html) {
    endInHtml(name);
  } else {
    removed = endForeign(name);
  }
  updateWatch();
  return removed || removing();
}

bool OpenElements::HtmlRulesAt(const Element& top, std::string_view name) {
  switch (top.point) {
    case Point::Html:
      return true;
    case Point::MathText:
      return name != "mglyph" && name != "malignmark";
    case Point::AnnotationXml:
      return name == "svg";
    case Point::None:
      break;
  }
  return false;
}

bool OpenElements::Breaks(std::string_view name, std::string_view tag) {
  if (Of(name) & kBreakout) return true;
  if (name != "font") return false;
  for (const TagAttribute& attribute : SplitTagAttributes(tag)) {
    for (std::string_view which : {"color", "face", "size"}) {
      if (EqualsIgnoringCase(attribute.name, which)) return true;
    }
  }
  return false;
}

// Foreign content: breakout tags return to HTML, every other element is of the namespace it
// stands in.
void OpenElements::startForeign(const std::string& name, std::string_view tag, bool selfClosing,
                                bool removed) {
  const Element& top = stack_.back();
  // The builder may have reopened formatting elements here: it may read the tag as HTML.
  if (top.touched) return becomeUnsure();
  if (Breaks(name, tag)) {
    size_t keep = stack_.size();
    while (keep > 0 && stack_[keep - 1].ns != Ns::Html && stack_[keep - 1].point != Point::Html &&
           stack_[keep - 1].point != Point::MathText) {
      --keep;
    }
    popTo(keep);
    if (stack_.empty()) return startOutside(name, selfClosing);
    return startInHtml(name, selfClosing);
  }
  if (selfClosing) return;
  Element element{name, top.ns};
  if (element.ns == Ns::Svg) {
    if (name == "foreignobject" || name == "desc" || name == "title") element.point = Point::Html;
  } else if (name == "mi" || name == "mo" || name == "mn" || name == "ms" || name == "mtext") {
    element.point = Point::MathText;
  } else if (name == "annotation-xml") {
    element.point = AnnotatesHtml(tag) ? Point::Html : Point::AnnotationXml;
  }
  element.removed = removed;
  push(std::move(element));
}

// The HTML rules inside an integration point. Only what they do for sure without the
// insertion mode and the HTML below is followed.
void OpenElements::startInHtml(const std::string& name, bool selfClosing) {
  touchIntegrationPoint();
  if (name == "svg" || name == "math") {
    if (!selfClosing) push({name, name == "svg" ? Ns::Svg : Ns::MathMl});
    return;
  }
  const uint16_t kinds = Of(name);
  if (kinds & (kVoid | kTextContents)) return;
  if (name == "html" || name == "body" || name == "head") return;
  const Element& top = stack_.back();
  const uint16_t topKinds = top.ns == Ns::Html ? Of(top.name) : 0;
  bool unsure = (kinds & kTable) || name == "select" || name == "form" || name == "frameset" ||
                ((kinds & kClosesP) && paragraphInPoint()) ||
                ((kinds & kHeading) && (topKinds & kHeading)) ||
                ((kinds & kImpliedEnd) && !(kinds & kClosesP) && (topKinds & kImpliedEnd));
  if (!unsure && ((kinds & kListItem) || name == "button" || name == "a" || name == "nobr")) {
    // Another one of these open here would be closed first; an "a" below may be as well.
    for (size_t i = stack_.size(); i-- > 0 && stack_[i].ns == Ns::Html;) {
      const uint16_t open = Of(stack_[i].name);
      unsure |= stack_[i].name == name || ((kinds & kListItem) && (open & kListItem));
    }
    unsure |= name == "a" && (dirty_ || outsideFind("a", 0) >= 0);
  }
  if (unsure) return becomeUnsure();
  push({name, Ns::Html});
}

void OpenElements::endInHtml(const std::string& name) {
  if (stack_.back().name == name) return popTo(stack_.size() - 1);
  if (name == "br") return touchIntegrationPoint();  // read as a <br>
  if (name == "body" || name == "html") return;
  if (name == "p" && !paragraphInPoint()) return;  // an empty paragraph, opened and closed
  becomeUnsure();
}

bool OpenElements::endForeign(const std::string& name) {
  // What browsers do with these changed over the years.
  if (name == "p" || name == "br") {
    becomeUnsure();
    return false;
  }
  for (size_t i = stack_.size(); i-- > 0;) {
    const Element& element = stack_[i];
    if (element.touched) {
      becomeUnsure();
      return false;
    }
    if (element.ns == Ns::Html) {
      endReachesHtml(name, true);
      return false;
    }
    if (element.name == name) {
      bool removed = element.removed;
      popTo(i);
      return removed;
    }
  }
  endReachesHtml(name, false);
  return false;
}

// The builder hands the end tag to the HTML rules of its insertion mode.
void OpenElements::endReachesHtml(const std::string& name, bool insidePoint) {
  // Neither closes anything.
  if (name == "body" || name == "html") return;
  if (insidePoint) return becomeUnsure();
  if (Of(name) & (kOwnEndRules | kFormatting | kTable)) return becomeUnsure();
  // The generic rule walks down from the current node and stops at a special element: every
  // integration point is one.
  for (const Element& element : stack_) {
    if (element.point != Point::None) return;
  }
  if (dirty_ || outsideGenericEnd(name) >= 0) becomeUnsure();
}

// Outside foreign content: the HTML stack kept roughly, to see whether a formatting element can
// leave the stack while the builder still lists it (it then reopens it by itself). Where the
// builder's own choice is not followed, more is closed here only when the builder closes it
// too, so what is open here is never less than what is open there.
void OpenElements::startOutside(const std::string& name, bool selfClosing) {
  if (name == "svg" || name == "math") {
    if (selectOpen_ || framesetSeen_) return becomeUnsure();
    if (!selfClosing) push({name, name == "svg" ? Ns::Svg : Ns::MathMl});
    return;
  }
  const uint16_t kinds = Of(name);
  if (name == "select") {
    if (long at = outsideFind("select", 0); selectOpen_ && at >= 0) outsideClose(at);
    selectOpen_ = !selectOpen_;
    if (!selectOpen_) return;
  } else if (name == "frameset") {
    framesetSeen_ = true;
  } else if (name == "html" || name == "body" || name == "head") {
    return;
  }
  if ((name == "a" || name == "nobr") && outsideFind(name, 0) >= 0) dirty_ = true;
  if (kinds & kListItem) {
    for (size_t i = outside_.size(); i-- > 0;) {
      const Outside& open = outside_[i];
      if (open.name == "select") break;
      if ((open.kinds & kListItem) && (name == "li") == (open.name == "li")) {
        outsideClose(i);
        break;
      }
      if ((open.kinds & kSpecial) && open.name != "address" && open.name != "div" &&
          open.name != "p") {
        break;
      }
    }
  }
  if (kinds & kClosesP) {
    if (long at = outsideFind("p", kScope | kButtonBound); at >= 0) outsideClose(at);
    if ((kinds & kHeading) && !outside_.empty() && (outside_.back().kinds & kHeading)) {
      outside_.pop_back();
    }
  }
  if (name == "button") {
    if (long at = outsideFind("button", kScope); at >= 0) outsideClose(at);
  }
  if ((kinds & kTable) || name == "frameset") {
    for (const Outside& open : outside_) dirty_ |= (open.kinds & kFormatting) != 0;
  }
  if ((kinds & kImpliedEnd) && !(kinds & kClosesP)) {
    while (!outside_.empty() && (outside_.back().kinds & kImpliedEnd)) outside_.pop_back();
  }
  if ((kinds & (kVoid | kTextContents)) || name == "frameset") return;
  if (outside_.size() >= kMostOutside) {
    dirty_ = true;
    return;
  }
  outside_.push_back({name, kinds});
}

void OpenElements::endOutside(const std::string& name) {
  if (!outside_.empty() && outside_.back().name == name) {
    if (name == "select") selectOpen_ = false;
    outside_.pop_back();
    return;
  }
  if (name == "body" || name == "html" || name == "br") return;
  const uint16_t kinds = Of(name);
  if (name == "select") {
    selectOpen_ = false;
    if (long at = outsideFind(name, 0); at >= 0) outsideClose(at);
    return;
  }
  if (name == "form") {
    // The builder takes the form out and leaves what it holds open.
    if (long at = outsideFind(name, 0); at >= 0) outside_.erase(outside_.begin() + at);
    return;
  }
  if (kinds & kFormatting) {
    // Misnested: the adoption agency may leave clones behind.
    if (outsideFind(name, 0) >= 0) dirty_ = true;
    return;
  }
  if (kinds & kTable) {
    for (const Outside& open : outside_) dirty_ |= (open.kinds & kFormatting) != 0;
    if (long at = outsideFind(name, 0); at >= 0) outside_.resize(at);
    return;
  }
  long at = -1;
  if (name == "p") {
    at = outsideFind(name, kScope | kButtonBound);
  } else if (name == "li") {
    at = outsideFind(name, kScope | kListBound);
  } else if (kinds & kHeading) {
    for (const char* heading : {"h1", "h2", "h3", "h4", "h5", "h6"}) {
      at = std::max(at, outsideFind(heading, kScope));
    }
  } else if (kinds & kOwnEndRules) {
    // Elements with end rules of their own close within their scope.
    at = outsideFind(name, kScope);
  } else if (at = outsideFind(name, kSpecial); at < 0) {
    // A parser that knows elements only by its own list of names may take this end tag for one
    // of another unknown name, and close it: what that would leave the builder to reopen counts.
    if (long unknown = outsideGenericEnd(name); unknown >= 0) {
      for (size_t i = unknown + 1; i < outside_.size(); ++i) {
        dirty_ |= (outside_[i].kinds & kFormatting) != 0;
      }
    }
  }
  if (at >= 0) outsideClose(at);
}

long OpenElements::outsideGenericEnd(std::string_view name) const {
  const bool unknown = Of(name) == 0;
  for (size_t i = outside_.size(); i-- > 0;) {
    const Outside& open = outside_[i];
    if (open.name == name || (unknown && open.kinds == 0)) return static_cast<long>(i);
    if ((open.kinds & kSpecial) || open.name == "select") return -1;
  }
  return -1;
}

long OpenElements::outsideFind(std::string_view name, uint16_t bounds) const {
  for (size_t i = outside_.size(); i-- > 0;) {
    const Outside& open = outside_[i];
    if (open.name == name) return static_cast<long>(i);
    // Nothing is closed past a select here, which an old builder may still be in.
    if (open.name == "select") return -1;
    if ((open.kinds & bounds) || ((bounds & kButtonBound) && open.name == "button") ||
        ((bounds & kListBound) && (open.name == "ol" || open.name == "ul"))) {
      return -1;
    }
  }
  return -1;
}

void OpenElements::outsideClose(size_t at) {
  for (size_t i = at + 1; i < outside_.size(); ++i)
    dirty_ |= (outside_[i].kinds & kFormatting) != 0;
  outside_.resize(at);
}

bool OpenElements::paragraphInPoint() const {
  for (size_t i = stack_.size(); i-- > 0 && stack_[i].ns == Ns::Html;) {
    if (stack_[i].name == "p") return true;
    if ((Of(stack_[i].name) & kScope) || stack_[i].name == "button") return false;
  }
  return false;
}

void OpenElements::push(Element element) {
  if (element.removed) ++removed_;
  stack_.push_back(std::move(element));
}

void OpenElements::popTo(size_t size) {
  for (size_t i = size; i < stack_.size(); ++i) removed_ -= stack_[i].removed ? 1 : 0;
  stack_.resize(size);
}

void OpenElements::touchIntegrationPoint() {
  if (!dirty_) return;
  for (size_t i = stack_.size(); i-- > 0;) {
    if (stack_[i].point != Point::None) {
      stack_[i].touched = true;
      return;
    }
  }
}

void OpenElements::becomeUnsure() {
  unsure_ = true;
  stack_.clear();
  removed_ = 0;
}

void OpenElements::updateWatch() {
  watchText_ = false;
  if (unsure_ || !dirty_ || stack_.empty()) return;
  const Element& top = stack_.back();
  watchText_ = top.ns == Ns::Html || top.point == Point::Html || top.point == Point::MathText;
}
