#include "OpenElements.h"

#include <algorithm>
#include <string>

#include "CharacterReferences.h"
#include "HtmlChars.h"
#include "SplitTagAttributes.h"

using namespace ElementKind;

namespace {

// Search bounds beyond the kinds of ElementKinds.h.
constexpr uint16_t kButtonBound = 1 << 14;  // button scope: a button bounds it too
constexpr uint16_t kListBound = 1 << 15;    // list item scope: ol and ul bound it too

constexpr ElementName kA = ElementName::Of("a");
constexpr ElementName kAddress = ElementName::Of("address");
constexpr ElementName kAnnotationXml = ElementName::Of("annotation-xml");
constexpr ElementName kBody = ElementName::Of("body");
constexpr ElementName kBr = ElementName::Of("br");
constexpr ElementName kButton = ElementName::Of("button");
constexpr ElementName kDd = ElementName::Of("dd");
constexpr ElementName kDesc = ElementName::Of("desc");
constexpr ElementName kDt = ElementName::Of("dt");
constexpr ElementName kDiv = ElementName::Of("div");
constexpr ElementName kFont = ElementName::Of("font");
constexpr ElementName kForeignObject = ElementName::Of("foreignobject");
constexpr ElementName kForm = ElementName::Of("form");
constexpr ElementName kFrameset = ElementName::Of("frameset");
constexpr ElementName kHead = ElementName::Of("head");
constexpr ElementName kHtml = ElementName::Of("html");
constexpr ElementName kLi = ElementName::Of("li");
constexpr ElementName kMalignmark = ElementName::Of("malignmark");
constexpr ElementName kMath = ElementName::Of("math");
constexpr ElementName kMglyph = ElementName::Of("mglyph");
constexpr ElementName kMathTexts[] = {ElementName::Of("mi"), ElementName::Of("mo"),
                                      ElementName::Of("mn"), ElementName::Of("ms"),
                                      ElementName::Of("mtext")};
constexpr ElementName kNobr = ElementName::Of("nobr");
constexpr ElementName kNoframes = ElementName::Of("noframes");
constexpr ElementName kOl = ElementName::Of("ol");
constexpr ElementName kOption = ElementName::Of("option");
constexpr ElementName kP = ElementName::Of("p");
constexpr ElementName kScript = ElementName::Of("script");
constexpr ElementName kSelect = ElementName::Of("select");
constexpr ElementName kSvg = ElementName::Of("svg");
constexpr ElementName kTitle = ElementName::Of("title");
constexpr ElementName kUl = ElementName::Of("ul");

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

bool IsMathText(ElementName name) {
  return std::find(std::begin(kMathTexts), std::end(kMathTexts), name) != std::end(kMathTexts);
}

}  // namespace

OpenElements::OpenElements() {
  stack_.reserve(16);
  outside_.reserve(64);
}

OpenElements::Reading OpenElements::contentsOf(std::string_view tag, KnownElement named) const {
  if (unsure_) return Reading::Unsure;
  if (stack_.empty()) return htmlContents(named.name);
  const Element& top = stack_.back();
  if (top.ns == Ns::Html || HtmlRulesAt(top, named.name) || Breaks(named, tag)) {
    return htmlContents(named.name);
  }
  return Reading::Foreign;
}

OpenElements::Reading OpenElements::markedSection() const {
  if (unsure_) return Reading::Unsure;
  if (stack_.empty() || stack_.back().ns == Ns::Html) return Reading::Html;
  return stack_.back().touched ? Reading::Unsure : Reading::Foreign;
}

OpenElements::Reading OpenElements::htmlContents(ElementName name) const {
  // An old builder ignores these start tags in a select, every builder in a frameset.
  if (selectOpen_ && name != kScript) return Reading::Unsure;
  if (framesetSeen_ && name != kNoframes && name != kScript) return Reading::Unsure;
  return Reading::Html;
}

void OpenElements::start(std::string_view tag, KnownElement named, bool removed) {
  if (unsure_) return;
  const ElementName key = named.name;
  // Read only where it counts: in foreign content, and for the elements that start it.
  bool selfClosing = (!stack_.empty() || key == kSvg || key == kMath) && IsSelfClosingTag(tag);
  if (stack_.empty()) {
    startOutside(named, selfClosing);
  } else if (stack_.back().ns == Ns::Html || HtmlRulesAt(stack_.back(), key)) {
    startInHtml(named, selfClosing);
  } else {
    startForeign(named, tag, selfClosing, removed);
  }
  updateWatch();
}

bool OpenElements::end(std::string_view tag, KnownElement named) {
  if (unsure_) return false;
  bool removed = false;
  if (stack_.empty()) {
    endOutside(named);
  } else if (stack_.back().ns == Ns::Html) {
    endInHtml(named);
  } else {
    removed = endForeign(named, tag.size() == TagNameOf(tag).size() + 3);
  }
  updateWatch();
  return removed || removing();
}

bool OpenElements::HtmlRulesAt(const Element& top, ElementName name) {
  switch (top.point) {
    case Point::Html:
      return true;
    case Point::MathText:
      return name != kMglyph && name != kMalignmark;
    case Point::AnnotationXml:
      return name == kSvg;
    case Point::None:
      break;
  }
  return false;
}

bool OpenElements::Breaks(Named tag, std::string_view text) {
  if (tag.kinds & kBreakout) return true;
  if (tag.name != kFont) return false;
  for (const TagAttribute& attribute : SplitTagAttributes(text)) {
    for (std::string_view which : {"color", "face", "size"}) {
      if (EqualsIgnoringCase(attribute.name, which)) return true;
    }
  }
  return false;
}

// Foreign content: breakout tags return to HTML, every other element is of the namespace it
// stands in.
void OpenElements::startForeign(Named tag, std::string_view text, bool selfClosing, bool removed) {
  const Element& top = stack_.back();
  // The builder may have reopened formatting elements here: it may read the tag as HTML.
  if (top.touched) return becomeUnsure();
  if (Breaks(tag, text)) {
    size_t keep = stack_.size();
    while (keep > 0 && stack_[keep - 1].ns != Ns::Html && stack_[keep - 1].point != Point::Html &&
           stack_[keep - 1].point != Point::MathText) {
      --keep;
    }
    popTo(keep);
    if (stack_.empty()) return startOutside(tag, selfClosing);
    return startInHtml(tag, selfClosing);
  }
  if (selfClosing) return;
  Element element{tag.name, top.ns};
  if (element.ns == Ns::Svg) {
    if (tag.name == kForeignObject || tag.name == kDesc || tag.name == kTitle) {
      element.point = Point::Html;
    }
  } else if (IsMathText(tag.name)) {
    element.point = Point::MathText;
  } else if (tag.name == kAnnotationXml) {
    element.point = AnnotatesHtml(text) ? Point::Html : Point::AnnotationXml;
  }
  element.removed = removed;
  push(element);
}

// The HTML rules inside an integration point. Only what they do for sure without the
// insertion mode and the HTML below is followed.
void OpenElements::startInHtml(Named tag, bool selfClosing) {
  touchIntegrationPoint();
  if (tag.name == kSvg || tag.name == kMath) {
    if (!selfClosing) push({tag.name, tag.name == kSvg ? Ns::Svg : Ns::MathMl});
    return;
  }
  const uint16_t kinds = tag.kinds;
  if (kinds & (kVoid | kTextContents)) return;
  if (tag.name == kHtml || tag.name == kBody || tag.name == kHead) return;
  const Element& top = stack_.back();
  const uint16_t topKinds = top.ns == Ns::Html ? Of(top.name) : 0;
  bool unsure = (kinds & kTable) || tag.name == kSelect || tag.name == kForm ||
                tag.name == kFrameset || ((kinds & kClosesP) && paragraphInPoint()) ||
                ((kinds & kHeading) && (topKinds & kHeading)) ||
                ((kinds & kImpliedEnd) && !(kinds & kClosesP) && (topKinds & kImpliedEnd));
  if (!unsure &&
      ((kinds & kListItem) || tag.name == kButton || tag.name == kA || tag.name == kNobr)) {
    // Another one of these open here would be closed first; an "a" below may be as well.
    for (size_t i = stack_.size(); i-- > 0 && stack_[i].ns == Ns::Html;) {
      unsure |=
          stack_[i].name == tag.name || ((kinds & kListItem) && (Of(stack_[i].name) & kListItem));
    }
    unsure |= tag.name == kA && (dirty_ || outsideFind(kA, 0) >= 0);
  }
  if (unsure) return becomeUnsure();
  push({tag.name, Ns::Html});
}

void OpenElements::endInHtml(Named tag) {
  if (stack_.back().name == tag.name) return popTo(stack_.size() - 1);
  if (tag.name == kBr) return touchIntegrationPoint();  // read as a <br>
  if (tag.name == kBody || tag.name == kHtml) return;
  if (tag.name == kP && !paragraphInPoint()) return;  // an empty paragraph, opened and closed
  becomeUnsure();
}

bool OpenElements::endForeign(Named tag, bool bare) {
  // What browsers do with these changed over the years.
  if (tag.name == kP || tag.name == kBr) {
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
      endReachesHtml(tag, true);
      return false;
    }
    if (element.name == tag.name) {
      // A parser that reads the name of an end tag up to its '>' would not close the element.
      if (!bare) {
        becomeUnsure();
        return false;
      }
      bool removed = element.removed;
      popTo(i);
      return removed;
    }
  }
  endReachesHtml(tag, false);
  return false;
}

// The builder hands the end tag to the HTML rules of its insertion mode.
void OpenElements::endReachesHtml(Named tag, bool insidePoint) {
  // Neither closes anything.
  if (tag.name == kBody || tag.name == kHtml) return;
  if (insidePoint) return becomeUnsure();
  if (tag.kinds & (kOwnEndRules | kFormatting | kTable)) return becomeUnsure();
  // The generic rule walks down from the current node and stops at a special element: every
  // integration point is one.
  for (const Element& element : stack_) {
    if (element.point != Point::None) return;
  }
  if (dirty_ || outsideGenericEnd(tag) >= 0) becomeUnsure();
}

// Outside foreign content: the HTML stack kept roughly, to see whether a formatting element can
// leave the stack while the builder still lists it (it then reopens it by itself). Where the
// builder's own choice is not followed, more is closed here only when the builder closes it
// too, so what is open here is never less than what is open there.
void OpenElements::startOutside(Named tag, bool selfClosing) {
  const ElementName name = tag.name;
  const uint16_t kinds = tag.kinds;
  if (!(kinds & kOutsideRules)) return outsidePush(tag);
  if (name == kSvg || name == kMath) {
    if (selectOpen_ || framesetSeen_) return becomeUnsure();
    if (!selfClosing) push({name, name == kSvg ? Ns::Svg : Ns::MathMl});
    return;
  }
  if (name == kSelect) {
    if (long at = outsideFind(kSelect, 0); selectOpen_ && at >= 0) outsideClose(at);
    selectOpen_ = !selectOpen_;
    if (!selectOpen_) return;
  } else if (name == kFrameset) {
    framesetSeen_ = true;
  } else if (name == kHtml || name == kBody || name == kHead) {
    return;
  }
  if ((name == kA || name == kNobr) && outsideFind(name, 0) >= 0) dirty_ = true;
  if ((kinds & kListItem) && openListItems_ > 0) {
    for (size_t i = outside_.size(); i-- > 0;) {
      const Named& open = outside_[i];
      if (open.name == kSelect) break;
      if ((open.kinds & kListItem) && (name == kLi) == (open.name == kLi)) {
        outsideClose(i);
        break;
      }
      if ((open.kinds & kSpecial) && open.name != kAddress && open.name != kDiv &&
          open.name != kP) {
        break;
      }
    }
  }
  if (kinds & kClosesP) {
    if (long at = openParagraphs_ > 0 ? outsideFind(kP, kScope | kButtonBound) : -1; at >= 0) {
      outsideClose(at);
    }
    if ((kinds & kHeading) && !outside_.empty() && (outside_.back().kinds & kHeading)) {
      outsideResize(outside_.size() - 1);
    }
  }
  if (name == kButton) {
    if (long at = outsideFind(kButton, kScope); at >= 0) outsideClose(at);
  }
  if ((kinds & kTable) || name == kFrameset) {
    for (const Named& open : outside_) dirty_ |= (open.kinds & kFormatting) != 0;
  }
  if ((kinds & kImpliedEnd) && !(kinds & kClosesP)) {
    while (!outside_.empty() && (outside_.back().kinds & kImpliedEnd)) {
      outsideResize(outside_.size() - 1);
    }
  }
  if ((kinds & (kVoid | kTextContents)) || name == kFrameset) return;
  outsidePush(tag);
}

void OpenElements::endOutside(Named tag) {
  const ElementName name = tag.name;
  if (!outside_.empty() && outside_.back().name == name) {
    if (name == kSelect) selectOpen_ = false;
    outsideResize(outside_.size() - 1);
    return;
  }
  if (name == kBody || name == kHtml || name == kBr) return;
  const uint16_t kinds = tag.kinds;
  if (name == kSelect) {
    selectOpen_ = false;
    if (long at = outsideFind(name, 0); at >= 0) outsideClose(at);
    return;
  }
  if (name == kForm) {
    // The builder takes the form out and leaves what it holds open.
    if (long at = outsideFind(name, 0); at >= 0) outsideErase(at);
    return;
  }
  if (kinds & kFormatting) {
    // Misnested: the adoption agency may leave clones behind.
    if (outsideFind(name, 0) >= 0) dirty_ = true;
    return;
  }
  if (kinds & kTable) {
    for (const Named& open : outside_) dirty_ |= (open.kinds & kFormatting) != 0;
    if (long at = outsideFind(name, 0); at >= 0) outsideResize(at);
    return;
  }
  long at = -1;
  if (name == kP) {
    at = outsideFind(name, kScope | kButtonBound);
  } else if (name == kLi) {
    at = outsideFind(name, kScope | kListBound);
  } else if (kinds & kHeading) {
    for (size_t i = outside_.size();
         i-- > 0 && !(outside_[i].kinds & kScope) && outside_[i].name != kSelect;) {
      if (outside_[i].kinds & kHeading) {
        at = static_cast<long>(i);
        break;
      }
    }
  } else if (kinds & kOwnEndRules) {
    // Elements with end rules of their own close within their scope.
    at = outsideFind(name, kScope);
  } else if (at = outsideFind(name, kSpecial); at < 0) {
    // A parser that knows elements only by its own list of names may take this end tag for one
    // of another unknown name, and close it: what that would leave the builder to reopen counts.
    if (long unknown = outsideGenericEnd(tag); unknown >= 0) {
      for (size_t i = unknown + 1; i < outside_.size(); ++i) {
        dirty_ |= (outside_[i].kinds & kFormatting) != 0;
      }
    }
  }
  if (at >= 0) outsideClose(at);
}

long OpenElements::outsideFind(ElementName name, uint16_t bounds) const {
  if (const int* count = counterOf(name); count && *count == 0) return -1;
  for (size_t i = outside_.size(); i-- > 0;) {
    const Named& open = outside_[i];
    if (open.name == name) return static_cast<long>(i);
    // Nothing is closed past a select here, which an old builder may still be in.
    if (open.name == kSelect) return -1;
    if ((open.kinds & bounds) || ((bounds & kButtonBound) && open.name == kButton) ||
        ((bounds & kListBound) && (open.name == kOl || open.name == kUl))) {
      return -1;
    }
  }
  return -1;
}

long OpenElements::outsideGenericEnd(Named tag) const {
  const bool unknown = tag.kinds == 0;
  for (size_t i = outside_.size(); i-- > 0;) {
    const Named& open = outside_[i];
    if (open.name == tag.name || (unknown && open.kinds == 0)) return static_cast<long>(i);
    if ((open.kinds & kSpecial) || open.name == kSelect) return -1;
  }
  return -1;
}

void OpenElements::outsideClose(size_t at) {
  for (size_t i = at + 1; i < outside_.size(); ++i) {
    dirty_ |= (outside_[i].kinds & kFormatting) != 0;
  }
  outsideResize(at);
}

void OpenElements::outsideErase(size_t at) {
  if (outside_[at].kinds & kCounted) --*counterOf(outside_[at].name);
  outside_.erase(outside_.begin() + static_cast<long>(at));
}

const int* OpenElements::counterOf(ElementName name) const {
  if (name == kP) return &openParagraphs_;
  if (name == kLi || name == kDd || name == kDt) return &openListItems_;
  if (name == kA) return &openLinks_;
  if (name == kNobr) return &openNobrs_;
  if (name == kButton) return &openButtons_;
  return nullptr;
}

bool OpenElements::paragraphInPoint() const {
  for (size_t i = stack_.size(); i-- > 0 && stack_[i].ns == Ns::Html;) {
    if (stack_[i].name == kP) return true;
    if ((Of(stack_[i].name) & kScope) || stack_[i].name == kButton) return false;
  }
  return false;
}

void OpenElements::push(Element element) {
  if (element.removed) ++removed_;
  stack_.push_back(element);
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
  if (stack_.empty() || unsure_ || !dirty_) return;
  const Element& top = stack_.back();
  watchText_ = top.ns == Ns::Html || top.point == Point::Html || top.point == Point::MathText;
}
