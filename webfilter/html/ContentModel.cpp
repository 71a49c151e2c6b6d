#include "ContentModel.h"

#include "HtmlChars.h"

ContentModel ContentModelOf(std::string_view name) {
  if (EqualsIgnoringCase(name, "script")) return ContentModel::Script;
  if (EqualsIgnoringCase(name, "plaintext")) return ContentModel::PlainText;
  for (std::string_view text :
       {"style", "xmp", "iframe", "noembed", "noframes", "noscript", "title", "textarea"}) {
    if (EqualsIgnoringCase(name, text)) return ContentModel::Text;
  }
  return ContentModel::Markup;
}
