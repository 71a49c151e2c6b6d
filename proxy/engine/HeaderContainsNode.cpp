/*
 * Asks the facts for the values of header_ in the head that Which selects, and turns a result
 * above zero into 1 and any other into 0.
 */
#include "HeaderContainsNode.h"

#include <ostream>
#include <string>

#include "List.h"
#include "_DocumentInfo.h"

template <int Which>
int HeaderContainsNode<Which>::evaluate(_DocumentInfo& facts) const {
  List<LiteString> values;
  return facts.getValueByKey(header_, values, Which) > 0;
}

template <int Which>
void HeaderContainsNode<Which>::print(int indent, std::ostream& out) const {
  out << std::string(indent, ' ') << (Which ? "RequestContains " : "ResponseContains ") << header_
      << '\n';
}

// The header declares both versions extern, so code using them links only because they are
// instantiated here.
template class HeaderContainsNode<0>;
template class HeaderContainsNode<1>;
