/*
 * Splits the tag at the end of its name and writes the attribute between the two pieces.
 */
#include "AddAttribute.h"

#include "OutputBuf.h"
#include "SplitTagAttributes.h"

void PutWithAttribute(OutputBuf& output, std::string_view tag, std::string_view attribute) {
  std::string_view name = TagNameOf(tag);
  // TagNameOf must return a view into `tag` itself for this subtraction to give an offset.
  size_t nameEnd = name.data() - tag.data() + name.size();
  output.putString(tag.substr(0, nameEnd));
  output.putString(attribute);
  output.putString(tag.substr(nameEnd));
}
