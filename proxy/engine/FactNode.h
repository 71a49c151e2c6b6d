// FactNode: compares one fact of a request or response with a wildcard pattern, ignoring case.
// The node weighs as much as its pattern. A fact that is not known yet is the empty text.
#pragma once

#include "ConditionNode.h"
#include "LiteString.h"
#include "_CompareUtil.h"

enum class RuleFact { HOST, USERID, PROTOCOL, PATH, METHOD, CONTENT_TYPE, RESPONSE_CODE };

template <RuleFact Fact>
class FactNode final : public ConditionNode {
 public:
  explicit FactNode(const LiteString& pattern) : text_(pattern), pattern_(pattern) {}

  int evaluate(_DocumentInfo& facts) const override;
  int weight() const override { return pattern_.weight(); }
  void print(int indent, std::ostream& out) const override;

 private:
  LiteString text_;
  _CompareUtil pattern_;
};

using HostNode = FactNode<RuleFact::HOST>;
using UseridNode = FactNode<RuleFact::USERID>;
using ProtocolNode = FactNode<RuleFact::PROTOCOL>;
using PathNode = FactNode<RuleFact::PATH>;
// The method is kept lower-cased; the comparison ignores case anyway.
using MethodNode = FactNode<RuleFact::METHOD>;
// The content type of the response head.
using ContentTypeNode = FactNode<RuleFact::CONTENT_TYPE>;
// The status of the response head, in decimal; "0" while no response head is known.
using ResponseCodeNode = FactNode<RuleFact::RESPONSE_CODE>;

extern template class FactNode<RuleFact::HOST>;
extern template class FactNode<RuleFact::USERID>;
extern template class FactNode<RuleFact::PROTOCOL>;
extern template class FactNode<RuleFact::PATH>;
extern template class FactNode<RuleFact::METHOD>;
extern template class FactNode<RuleFact::CONTENT_TYPE>;
extern template class FactNode<RuleFact::RESPONSE_CODE>;
