#include "HtmlTagFilter.h"

#include <optional>
#include <string>
#include <string_view>

#include "HtmlChars.h"
#include "HtmlFilterPass.h"
#include "OutputBuf.h"
#include "ScriptAnimation.h"
#include "SplitTagAttributes.h"
#include "StripEventAttributes.h"
#include "TagHandler.h"

namespace {

constexpr ElementName kApplet = ElementName::Of("applet");
constexpr ElementName kObject = ElementName::Of("object");
constexpr ElementName kParam = ElementName::Of("param");

}  // namespace

std::string_view HtmlTagFilter::elementName(std::string_view tag) const {
  std::string_view name = TagNameOf(tag);
  return xml_ ? LocalName(name) : name;
}

const TagHandler* HtmlTagFilter::findRow(std::string_view tag) const {
  bool end = IsEndTag(tag);
  std::string_view name = elementName(tag);
  if (name.empty()) return nullptr;
  const char first = AsciiLowerChar(name[0]);
  for (const TagHandler* row = table_; row && row->name; ++row) {
    const char* rowName = row->name;
    bool rowEnd = rowName[0] == '/';
    if (rowEnd) ++rowName;
    // Most rows differ in the first letter: no need to measure them.
    if (rowEnd != end || AsciiLowerChar(rowName[0]) != first) continue;
    if (EqualsIgnoringCase(name, rowName)) return row;
  }
  return nullptr;
}

void HtmlTagFilter::setTagHandlers(const TagHandler* table, void* context) {
  table_ = table;
  context_ = context;
}

void HtmlTagFilter::filter(InputBuf& input, OutputBuf& output) {
  appletDepth_ = 0;
  objectDepth_ = 0;
  classids_.clear();
  HtmlFilterPass pass(*this, output);
  elements_ = &pass.elements();
  pass.run(input);
  elements_ = nullptr;
}

void HtmlTagFilter::emitTag(OutputBuf& output, const char* tag) {
  if (!(stripObjects_ && dropsObjectTag(tag))) emit(output, tag);
}

void HtmlTagFilter::emit(OutputBuf& output, std::string_view tag, bool mayRunScript) {
  std::optional<std::string> stripped;
  if (stripEvents_ && mayRunScript) stripped = StripEventAttributes(tag);
  std::string_view text = stripped ? std::string_view(*stripped) : tag;
  const TagHandler* row = table_ ? findRow(text) : nullptr;
  if (!row || row->handler(output, text.data(), context_)) output.putString(text);
}

bool HtmlTagFilter::dropsObjectTag(std::string_view tag) const {
  const bool inApplet = appletDepth_ > 0;
  const bool inClassidObject = objectDepth_ > 0 && classids_.top() == objectDepth_;
  if (!inApplet && !inClassidObject) return false;
  // An applet goes with its parameters, an ActiveX-style object with its own; the rest of what
  // they hold is their fallback.
  const ElementName name = ElementName::Of(elementName(tag));
  if (!IsEndTag(tag) && name == kParam) return true;
  return (inApplet && name == kApplet) || (inClassidObject && name == kObject);
}

HtmlTagFilter::Start HtmlTagFilter::startTag(std::string_view tag, KnownElement element,
                                             ContentModel model, OpenElements::Reading reading) {
  const bool removesScript = model == ContentModel::Script && stripEvents_;
  if (xml_) {
    // No element of an XML document has contents of its own but a script being removed.
    if (!removesScript) model = ContentModel::Markup;
  } else if (reading == OpenElements::Reading::Foreign) {
    // An SVG or MathML script holds markup: it goes as the element the browser builds.
    if (removesScript) return {ContentModel::Markup, true, true};
    model = ContentModel::Markup;
  }
  // A removed script goes with its contents.
  if (model == ContentModel::Script && stripEvents_) return {model, false, false};
  // An animation left out does nothing: what it holds stays markup.
  if (stripEvents_ && IsAnimationName(element.name) && IsScriptAnimation(tag)) {
    return {ContentModel::Markup, false, false};
  }
  if (!stripObjects_) return {model, true, false};
  if (element.name == kApplet) {
    ++appletDepth_;
  } else if (element.name == kObject) {
    ++objectDepth_;
    std::string lowered(tag);
    for (char& c : lowered) c = AsciiLowerChar(c);
    if (lowered.find("classid") != std::string::npos) classids_.push(objectDepth_);
  }
  // A browser that does not get the start tag reads what follows as markup.
  if (dropsObjectTag(tag)) return {ContentModel::Markup, false, false};
  return {model, true, false};
}

bool HtmlTagFilter::endTag(std::string_view tag, KnownElement element) {
  // Applets and objects are counted only where they go.
  if (!stripObjects_) return true;
  const bool reaches = !dropsObjectTag(tag);
  if (element.name == kApplet) {
    if (appletDepth_ > 0) --appletDepth_;
  } else if (element.name == kObject) {
    if (classids_.top() == objectDepth_) classids_.pop();
    if (objectDepth_ > 0) --objectDepth_;
    if (objectDepth_ == 0) classids_.clear();
  }
  return reaches;
}
