/*
 * Looks the header up in the head that Which selects and matches only the first value found
 * against the pattern; further lines of that name play no part.
 */
#include "HeaderEqualsNode.h"

#include <ostream>
#include <string>

#include "List.h"
#include "_DocumentInfo.h"

template <int Which>
int HeaderEqualsNode<Which>::evaluate(_DocumentInfo& facts) const {
  List<LiteString> values;
  // Leaving here on 0 also keeps front() from being called when no value was found.
  if (facts.getValueByKey(header_, values, Which) == 0) return 0;
  return pattern_.compare(values.front(), 0);
}

template <int Which>
void HeaderEqualsNode<Which>::print(int indent, std::ostream& out) const {
  out << std::string(indent, ' ') << (Which ? "RequestEquals " : "ResponseEquals ") << header_
      << ' ' << text_ << '\n';
}

template class HeaderEqualsNode<0>;
template class HeaderEqualsNode<1>;
