#include "ScriptAnimation.h"

#include <string>
#include <vector>

#include "CharacterReferences.h"
#include "HtmlChars.h"
#include "ScriptUrl.h"
#include "SplitTagAttributes.h"

using namespace std::string_view_literals;

namespace {

bool IsAnimation(std::string_view name) {
  for (std::string_view animation :
       {"animate"sv, "set"sv, "animateMotion"sv, "animateTransform"sv}) {
    if (EqualsIgnoringCase(name, animation)) return true;
  }
  return false;
}

bool HoldsScriptItem(std::string_view value) {
  const std::string decoded = DecodeCharacterReferences(value);
  std::string_view rest = decoded;
  for (;;) {
    const size_t semicolon = rest.find(';');
    if (IsScriptUrl(rest.substr(0, semicolon))) return true;
    if (semicolon == std::string_view::npos) return false;
    rest.remove_prefix(semicolon + 1);
  }
}

}  // namespace

bool IsScriptAnimation(std::string_view tag) {
  if (IsEndTag(tag) || !IsAnimation(LocalName(TagNameOf(tag)))) return false;
  const std::vector<TagAttribute> attributes = SplitTagAttributes(tag);
  bool targetsLink = false;
  bool scriptValue = false;
  for (const TagAttribute& attribute : attributes) {
    if (EqualsIgnoringCase(attribute.name, "attributeName")) {
      const std::string target = DecodeCharacterReferences(attribute.value);
      targetsLink |= EqualsIgnoringCase(LocalName(target), "href");
    } else if (EqualsIgnoringCase(attribute.name, "values") ||
               EqualsIgnoringCase(attribute.name, "from") ||
               EqualsIgnoringCase(attribute.name, "to") ||
               EqualsIgnoringCase(attribute.name, "by")) {
      scriptValue |= HoldsScriptItem(attribute.value);
    }
  }
  return targetsLink && scriptValue;
}
