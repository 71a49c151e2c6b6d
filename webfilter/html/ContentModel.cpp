/*
 * Chooses the content model from an element's kinds first and its name second, so an element
 * without kTextContents is Markup whatever its name.
 */
#include "ContentModel.h"

namespace {

constexpr ElementName kScript = ElementName::Of("script");
constexpr ElementName kPlaintext = ElementName::Of("plaintext");

}  // namespace

ContentModel ContentModelOf(KnownElement element) {
  if (!(element.kinds & ElementKind::kTextContents)) return ContentModel::Markup;
  if (element.name == kScript) return ContentModel::Script;
  return element.name == kPlaintext ? ContentModel::PlainText : ContentModel::Text;
}
