/*
 * Yields the right operand's own value when the left is nonzero, else 0.
 */
#include "AndNode.h"

int AndNode::evaluate(_DocumentInfo& facts) const {
  return left().evaluate(facts) ? right().evaluate(facts) : 0;
}

int AndNode::weight() const {
  return left().weight() + right().weight();
}
