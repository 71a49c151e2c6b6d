// BinaryNode: a node with a left and a right operand, both owned, listed as the left operand,
// the operator's label and the right operand. An operand is null only while the parser
// builds a condition it will refuse.
#pragma once

#include <memory>

#include "ConditionNode.h"

class BinaryNode : public ConditionNode {
 public:
  BinaryNode(std::unique_ptr<ConditionNode> left, std::unique_ptr<ConditionNode> right);

  void print(int indent, std::ostream& out) const override;

 protected:
  const ConditionNode& left() const { return *left_; }
  const ConditionNode& right() const { return *right_; }

 private:
  virtual const char* label() const = 0;

  std::unique_ptr<ConditionNode> left_;
  std::unique_ptr<ConditionNode> right_;
};
