// Anchors, their end tags and image-map areas.
#include <string>
#include <string_view>
#include <vector>

#include "LinkHandlers.h"
#include "OutputBuf.h"
#include "PageContext.h"
#include "ScriptUrl.h"
#include "TagAttributeText.h"

namespace {

// A refused address longer than this is shown cut, ending in "...".
constexpr size_t kTitleLength = 100;

// Whether the link of the tag may stay; `resolved` gets the address checked. A tag without
// `href` leads nowhere and stays; so does a script link on a page that allows scripts (on a
// page that blocks them the filter has removed it already).
bool LinkKept(const char* tag, PageContext& page, std::string* resolved) {
  std::vector<TagAttribute> attributes = SplitTagAttributes(tag);
  const TagAttribute* href = FirstAttribute(attributes, "href");
  if (!href) return true;
  if (!page.scriptsBlocked() && IsScriptUrl(href->value)) return true;
  return page.linkAllowed(href->value, resolved);
}

}  // namespace

bool AnchorHandler(OutputBuf& output, const char* tag, void* context) {
  auto& page = *static_cast<PageContext*>(context);
  std::string resolved;
  page.setLinkFlag(LinkKept(tag, page, &resolved));
  if (page.linkFlag()) return true;
  // The link text stays visible, underlined, with the refused address as its tool tip. In SVG
  // or MathML an HTML "u" would end the drawing: the text is left as it is there.
  if (resolved.size() > kTitleLength) resolved = resolved.substr(0, kTitleLength - 3) + "...";
  page.setUnderlined(page.inHtml());
  output.putString("<a title=\"");
  PutQuotable(output, resolved, ValueText::Plain);
  output.putString(page.underlined() ? "\"><u>" : "\">");
  return false;
}

bool AnchorEndHandler(OutputBuf& output, const char*, void* context) {
  auto& page = *static_cast<PageContext*>(context);
  if (page.linkFlag()) return true;
  output.putString(page.underlined() ? "</u></a>" : "</a>");
  return false;
}

bool AreaHandler(OutputBuf&, const char* tag, void* context) {
  std::string resolved;
  return LinkKept(tag, *static_cast<PageContext*>(context), &resolved);
}

bool BaseHandler(OutputBuf&, const char* tag, void* context) {
  std::vector<TagAttribute> attributes = SplitTagAttributes(tag);
  if (const TagAttribute* href = FirstAttribute(attributes, "href")) {
    static_cast<PageContext*>(context)->setBase(href->value);
  }
  return true;
}
