/*
 * Negates its operand: any non-zero result becomes 0, and 0 becomes 1. The operand must not be
 * null, as each method dereferences it.
 */
#include "NotNode.h"

#include <ostream>
#include <string>

NotNode::NotNode(std::unique_ptr<ConditionNode> operand) : operand_(std::move(operand)) {}

int NotNode::evaluate(_DocumentInfo& facts) const {
  return operand_->evaluate(facts) ? 0 : 1;
}

int NotNode::weight() const {
  return operand_->weight();
}

void NotNode::print(int indent, std::ostream& out) const {
  out << std::string(indent, ' ') << "! (NOT)\n";
  operand_->print(indent + 2, out);
}
