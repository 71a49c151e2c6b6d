/*
 * Matches one fact of a request or response against a rule's pattern and prints the node for a
 * dump of the condition. The fact is a template argument, so each node type has its switch settled
 * at compile time. The template bodies live here, which is why the instantiations at the end are
 * needed.
 */
#include "FactNode.h"

#include <ostream>
#include <string>

#include "_DocumentInfo.h"

namespace {

const char* label(RuleFact fact) {
  switch (fact) {
    case RuleFact::HOST:
      return "Host ";
    case RuleFact::USERID:
      return "Userid ";
    case RuleFact::PROTOCOL:
      return "Protocol ";
    case RuleFact::PATH:
      return "Path ";
    case RuleFact::METHOD:
      return "Method ";
    case RuleFact::CONTENT_TYPE:
      return "ContentType ";
    case RuleFact::RESPONSE_CODE:
      return "ResponseCode ";
  }
  // Reached only by a value without a case; a new fact needs one both here and in evaluate, where
  // the fallback 0 stands for no match.
  return "";
}

}  // namespace

template <RuleFact Fact>
int FactNode<Fact>::evaluate(_DocumentInfo& facts) const {
  switch (Fact) {
    case RuleFact::HOST:
      return pattern_.compare(facts.server(), 0);
    case RuleFact::USERID:
      return pattern_.compare(facts.userid(), 0);
    case RuleFact::PROTOCOL:
      return pattern_.compare(facts.protocol(), 0);
    case RuleFact::PATH:
      return pattern_.compare(facts.path(), 0);
    case RuleFact::METHOD:
      return pattern_.compare(facts.method(), 0);
    case RuleFact::CONTENT_TYPE:
      return pattern_.compare(facts.contentType(), 0);
    case RuleFact::RESPONSE_CODE:
      // The status is compared as decimal text, 404 as "404", so text patterns work on it too; the
      // temporary string lives until compare returns.
      return pattern_.compare(std::to_string(facts.responseCode()).c_str(), 0);
  }
  return 0;
}

template <RuleFact Fact>
void FactNode<Fact>::print(int indent, std::ostream& out) const {
  // The label brings its own trailing space: indent 2 and the path pattern /a print as "  Path
  // /a".
  out << std::string(indent, ' ') << label(Fact) << text_ << '\n';
}

// The header declares these extern, so a fact added there without its line here fails to link.
template class FactNode<RuleFact::HOST>;
template class FactNode<RuleFact::USERID>;
template class FactNode<RuleFact::PROTOCOL>;
template class FactNode<RuleFact::PATH>;
template class FactNode<RuleFact::METHOD>;
template class FactNode<RuleFact::CONTENT_TYPE>;
template class FactNode<RuleFact::RESPONSE_CODE>;
