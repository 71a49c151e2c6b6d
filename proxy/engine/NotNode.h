// NotNode: true when its operand (owned) is false; it weighs as much as its operand.
#pragma once

#include <memory>

#include "ConditionNode.h"

class NotNode final : public ConditionNode {
 public:
  explicit NotNode(std::unique_ptr<ConditionNode> operand);

  int evaluate(_DocumentInfo& facts) const override;
  int weight() const override;
  void print(int indent, std::ostream& out) const override;

 private:
  std::unique_ptr<ConditionNode> operand_;
};
