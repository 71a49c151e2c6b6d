// HeaderEqualsNode: compares the first value of a header of the request head (Which = 1) or
// the response head (Which = 0) with a wildcard pattern, ignoring case; false when the head
// has no such header. The node weighs as much as its pattern.
#pragma once

#include "ConditionNode.h"
#include "LiteString.h"
#include "_CompareUtil.h"

template <int Which>
class HeaderEqualsNode final : public ConditionNode {
 public:
  HeaderEqualsNode(const LiteString& header, const LiteString& pattern)
      : header_(header), text_(pattern), pattern_(pattern) {}

  int evaluate(_DocumentInfo& facts) const override;
  int weight() const override { return pattern_.weight(); }
  void print(int indent, std::ostream& out) const override;

 private:
  LiteString header_;
  LiteString text_;
  _CompareUtil pattern_;
};

using RequestEqualsNode = HeaderEqualsNode<1>;
using ResponseEqualsNode = HeaderEqualsNode<0>;

extern template class HeaderEqualsNode<0>;
extern template class HeaderEqualsNode<1>;
