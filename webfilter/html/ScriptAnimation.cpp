/*
 * Recognises an animation that writes a script address into a link, working from cheap tests to
 * costly ones. The element name is checked first, and only a matching start tag is split into
 * attributes. Two independent findings are then gathered over all attributes, the target and the
 * values, and both must hold.
 */
#include "ScriptAnimation.h"

#include <string>
#include <vector>

#include "CharacterReferences.h"
#include "HtmlChars.h"
#include "ScriptUrl.h"
#include "SplitTagAttributes.h"

namespace {

bool HoldsScriptItem(std::string_view value) {
  const std::string decoded = DecodeCharacterReferences(value);
  std::string_view rest = decoded;
  for (;;) {
    const size_t semicolon = rest.find(';');
    // The last item has no semicolon, and substr up to npos then takes all that remains. In
    // "#a;javascript:x" the first round tests "#a", the second "javascript:x".
    if (IsScriptUrl(rest.substr(0, semicolon))) return true;
    if (semicolon == std::string_view::npos) return false;
    rest.remove_prefix(semicolon + 1);
  }
}

}  // namespace

bool IsAnimationName(ElementName localName) {
  // Each begins with 'a' or 's'.
  const uint64_t first = localName.first & 0xFF;
  if (first != 'a' && first != 's') return false;
  constexpr ElementName kAnimations[] = {ElementName::Of("animate"), ElementName::Of("set"),
                                         ElementName::Of("animatemotion"),
                                         ElementName::Of("animatetransform")};
  for (ElementName animation : kAnimations) {
    if (localName == animation) return true;
  }
  return false;
}

bool IsScriptAnimation(std::string_view tag) {
  if (IsEndTag(tag) || !IsAnimationName(ElementName::Of(LocalName(TagNameOf(tag))))) return false;
  const std::vector<TagAttribute> attributes = SplitTagAttributes(tag);
  // Kept apart until the loop ends because the attributes may come in either order, "to" before
  // "attributeName" included.
  bool targetsLink = false;
  bool scriptValue = false;
  for (const TagAttribute& attribute : attributes) {
    if (EqualsIgnoringCase(attribute.name, "attributeName")) {
      const std::string target = DecodeCharacterReferences(attribute.value);
      // Decoded before the prefix is cut, so that "xlink&#58;href" shows its colon and still
      // compares as "href".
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
