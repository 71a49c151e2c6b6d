#include "ContentModel.h"

#include "HtmlChars.h"

using namespace std::string_view_literals;

ContentModel ContentModelOf(std::string_view name) {
  if (EqualsIgnoringCase(name, "script")) return ContentModel::Script;
  if (EqualsIgnoringCase(name, "plaintext")) return ContentModel::PlainText;
  for (std::string_view text : {"style"sv, "xmp"sv, "iframe"sv, "noembed"sv, "noframes"sv,
                                "noscript"sv, "title"sv, "textarea"sv}) {
    if (EqualsIgnoringCase(name, text)) return ContentModel::Text;
  }
  return ContentModel::Markup;
}
