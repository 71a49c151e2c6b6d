#include "StripEventAttributes.h"

#include <vector>

#include "HtmlChars.h"
#include "ScriptUrl.h"
#include "SplitTagAttributes.h"

namespace {

bool CanRunScript(const TagAttribute& attribute, bool image) {
  if (MayBeScriptAttributeName(attribute.name)) return true;
  if (!MayBeScriptOrDataUrl(attribute.value)) return false;
  return IsScriptUrl(attribute.value) || (!image && IsDocumentDataUrl(attribute.value));
}

}  // namespace

bool MayBeScriptAttributeName(std::string_view name) {
  const std::string_view local = LocalName(name);
  return StartsWithIgnoringCase(name, "on") || StartsWithIgnoringCase(local, "on") ||
         EqualsIgnoringCase(local, "srcdoc");
}

std::optional<std::string> StripEventAttributes(std::string_view tag) {
  std::string_view name = TagNameOf(tag);
  bool image = EqualsIgnoringCase(name, "img");
  std::vector<TagAttribute> attributes = SplitTagAttributes(tag);
  std::vector<const TagAttribute*> kept;
  for (const TagAttribute& attribute : attributes) {
    if (!CanRunScript(attribute, image)) kept.push_back(&attribute);
  }
  if (kept.size() == attributes.size()) return std::nullopt;

  // The tag is written again from its pieces, one blank between attributes, so that what was
  // around a removed attribute cannot run together into a new one.
  size_t nameEnd = name.data() - tag.data() + name.size();
  std::string stripped(tag.substr(0, nameEnd));
  for (size_t i = 0; i < kept.size(); ++i) {
    const TagAttribute& attribute = *kept[i];
    stripped += ' ';
    stripped += tag.substr(attribute.start, attribute.end - attribute.start);
    // A valueless attribute before a name starting with '=' would take it for its value.
    bool valueless = attribute.end == attribute.start + attribute.name.size();
    if (valueless && i + 1 < kept.size() && kept[i + 1]->name.starts_with('=')) stripped += "=\"\"";
  }
  stripped += IsSelfClosingTag(tag) ? " />" : ">";
  return stripped;
}
