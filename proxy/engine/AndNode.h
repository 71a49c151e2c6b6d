// AndNode: true when both operands are; the right one is not evaluated when the left one is
// false. Its weight adds the operands' weights: both must hold, so it is more specific.
#pragma once

#include "BinaryNode.h"

class AndNode final : public BinaryNode {
 public:
  using BinaryNode::BinaryNode;

  int evaluate(_DocumentInfo& facts) const override;
  int weight() const override;

 private:
  const char* label() const override { return "& (AND)"; }
};
