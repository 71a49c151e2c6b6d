// HeaderContainsNode: true when the request head (Which = 1) or the response head (Which = 0)
// has at least one header line of the name; weight 1.
#pragma once

#include "ConditionNode.h"
#include "LiteString.h"

template <int Which>
class HeaderContainsNode final : public ConditionNode {
 public:
  explicit HeaderContainsNode(const LiteString& header) : header_(header) {}

  int evaluate(_DocumentInfo& facts) const override;
  int weight() const override { return 1; }
  void print(int indent, std::ostream& out) const override;

 private:
  LiteString header_;
};

using RequestContainsNode = HeaderContainsNode<1>;
using ResponseContainsNode = HeaderContainsNode<0>;

extern template class HeaderContainsNode<0>;
extern template class HeaderContainsNode<1>;
