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
  // Asked for every attribute of every tag: letters compared as they come, no call.
  auto startsWithOn = [](std::string_view text) {
    return text.size() >= 2 && (text[0] | 0x20) == 'o' && (text[1] | 0x20) == 'n';
  };
  if (startsWithOn(name)) return true;
  const std::string_view local = LocalName(name);
  return (local.size() != name.size() && startsWithOn(local)) ||
         (local.size() == 6 && EqualsIgnoringCase(local, "srcdoc"));
}

std::optional<std::string> StripEventAttributes(std::string_view tag) {
  std::string_view name = TagNameOf(tag);
  bool image = EqualsIgnoringCase(name, "img");
  // Kept from tag to tag: most tags of a page are split here, one after the other.
  thread_local std::vector<TagAttribute> attributes;
  thread_local std::vector<const TagAttribute*> kept;
  SplitTagAttributes(tag, attributes);
  kept.clear();
  for (const TagAttribute& attribute : attributes) {
    if (!CanRunScript(attribute, image)) kept.push_back(&attribute);
  }
  if (kept.size() == attributes.size()) return std::nullopt;

  // The tag is written again from its pieces, one blank between attributes, so that what was
  // around a removed attribute cannot run together into a new one.
  size_t nameEnd = name.data() - tag.data() + name.size();
  std::string stripped;
  stripped.reserve(tag.size() + 2);
  stripped = tag.substr(0, nameEnd);
  for (size_t i = 0; i < kept.size(); ++i) {
    const TagAttribute& attribute = *kept[i];
    stripped += ' ';
    stripped += tag.substr(attribute.start, attribute.end - attribute.start);
    // A valueless attribute before a name starting with '=' would take it for its value.
    bool valueless = attribute.end == attribute.start + attribute.name.size();
    if (valueless && i + 1 < kept.size() && kept[i + 1]->name.starts_with('=')) stripped += "=\"\"";
  }
  // Self-closing: the tag's "/>" comes after its last attribute.
  size_t lastEnd = attributes.empty() ? nameEnd : attributes.back().end;
  stripped += tag.ends_with("/>") && tag.size() - 2 >= lastEnd ? " />" : ">";
  return stripped;
}
