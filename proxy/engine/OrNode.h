// OrNode: the left operand's value when it is true, else the right one's. Its weight is the
// larger of the operands' weights.
#pragma once

#include "BinaryNode.h"

class OrNode final : public BinaryNode {
 public:
  using BinaryNode::BinaryNode;

  int evaluate(_DocumentInfo& facts) const override;
  int weight() const override;

 private:
  const char* label() const override { return "| (OR)"; }
};
