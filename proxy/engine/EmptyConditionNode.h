// EmptyConditionNode: the condition of an empty rule text; always true, weight 1.
#pragma once

#include "ConditionNode.h"

class EmptyConditionNode final : public ConditionNode {
 public:
  int evaluate(_DocumentInfo&) const override { return 1; }
  int weight() const override { return 1; }
  void print(int indent, std::ostream& out) const override;
};
