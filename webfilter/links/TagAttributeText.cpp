/*
 * Finds an attribute by name and escapes a value for writing between double quotes, which the
 * caller puts around it.
 */
#include "TagAttributeText.h"

#include "HtmlChars.h"
#include "OutputBuf.h"

const TagAttribute* FirstAttribute(const std::vector<TagAttribute>& attributes,
                                   std::string_view name) {
  for (const TagAttribute& attribute : attributes) {
    if (EqualsIgnoringCase(attribute.name, name)) return &attribute;
  }
  return nullptr;
}

void PutQuotable(OutputBuf& output, std::string_view text, ValueText kind) {
  for (char c : text) {
    // As written, only a '"' reaches the switch; escaping '&' as well would turn the reference
    // &amp; into &amp;amp;.
    if (kind == ValueText::AsWritten && c != '"') {
      output.putChar(c);
      continue;
    }
    switch (c) {
      case '&':
        output.putString("&amp;");
        break;
      case '<':
        output.putString("&lt;");
        break;
      case '>':
        output.putString("&gt;");
        break;
      case '"':
        output.putString("&quot;");
        break;
      default:
        output.putChar(c);
    }
  }
}
