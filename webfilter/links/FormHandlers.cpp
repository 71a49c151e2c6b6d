// Forms and their fields on a page that blocks forms.
#include <string_view>
#include <vector>

#include "HtmlChars.h"
#include "LinkHandlers.h"
#include "OutputBuf.h"
#include "PageContext.h"
#include "SplitTagAttributes.h"

namespace {

bool FormsBlocked(void* context) {
  return static_cast<PageContext*>(context)->formsBlocked();
}

// Whether the tag's last attribute has an '=' without a value ("name=>"): a word put after it
// would become its value.
bool EndsWithBareEquals(std::string_view tag) {
  std::vector<TagAttribute> attributes = SplitTagAttributes(tag);
  if (attributes.empty() || !attributes.back().value.empty()) return false;
  std::string_view written = tag.substr(0, attributes.back().end);
  while (!written.empty() && IsHtmlSpace(written.back())) written.remove_suffix(1);
  return written.ends_with('=');
}

}  // namespace

// The form's start and end tags go; its fields stay, disabled.
bool FormHandler(OutputBuf&, const char*, void* context) {
  return !FormsBlocked(context);
}

// " disabled" goes before the tag's last '>', so that no '>' inside a quoted value can take
// the place of the tag's end.
bool FieldHandler(OutputBuf& output, const char* tag, void* context) {
  if (!FormsBlocked(context)) return true;
  std::string_view text = tag;
  std::string_view head = text.substr(0, text.rfind('>'));
  output.putString(head);
  if (EndsWithBareEquals(text)) output.putString("\"\"");
  output.putString(" disabled>");
  return false;
}
