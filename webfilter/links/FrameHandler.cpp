#include <string>

#include "HtmlChars.h"
#include "LinkHandlers.h"
#include "OutputBuf.h"
#include "PageContext.h"
#include "SplitTagAttributes.h"
#include "TagAttributeText.h"

// Writes the frame again, every attribute double-quoted, with an empty source when the child
// may not visit it, and closed by itself when it was. With a user list an inline document
// (srcdoc) goes too: it would bypass every check.
bool FrameHandler(OutputBuf& output, const char* tag, void* context) {
  auto& page = *static_cast<PageContext*>(context);
  output.putChar('<');
  output.putString(TagNameOf(tag));
  for (const TagAttribute& attribute : SplitTagAttributes(tag)) {
    bool source = EqualsIgnoringCase(attribute.name, "src");
    if (!source && page.hasUserList() && EqualsIgnoringCase(attribute.name, "srcdoc")) continue;
    output.putChar(' ');
    output.putString(attribute.name);
    output.putString("=\"");
    std::string resolved;
    if (!source || page.linkAllowed(attribute.value, &resolved)) {
      PutQuotable(output, attribute.value, ValueText::AsWritten);
    }
    output.putChar('"');
  }
  output.putString(IsSelfClosingTag(tag) ? "/>" : ">");
  return false;
}
