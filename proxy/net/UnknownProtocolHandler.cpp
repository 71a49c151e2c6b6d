/*
 * Answers a request with a fixed error page: the handler fills a ProtocolException with two
 * constant pieces of markup and hands it to generateError, which writes into the unwrapped
 * response buffer.
 */
#include "UnknownProtocolHandler.h"

#include <type_traits>

#include "DataBufferWriteFunctions.h"
#include "MEGEntries.h"
#include "MIQProtocolGenerator.h"
#include "ProtocolException.h"

// Breaks the build when the handler's signature drifts from the entry type.
static_assert(std::is_same_v<decltype(&DefaultUnknownProtocolHandler), MEGGeneratorEntry>);

namespace {

constexpr const char* kReasonMarkup =
    " The above request is not recognized by MIQ<br>\n Presently only the following protocols "
    "are supported<br>\n <ul>\n <li>HTTP\n <li>HTTPS\n <li>GOPHER\n <li>FTP\n </ul>\n ";
constexpr const char* kCauses =
    "The proxy configuration on Corvex's Navrix is often to blame when attempting one of the "
    "above protocols.  Where typical browsers require the proxy to be set as:<br> "
    "<ul><TT>server</TT> or <TT>server:port</TT></ul><br> Navrix requires:<br> "
    "<ul><tt>http://server:port/</TT></ul><br> <B>Note the ending slash</B>";

}  // namespace

int DefaultUnknownProtocolHandler(_databufferread*, _databufferwrite* response, _megmeta*) {
  // The text stays empty because it would be escaped; the markup goes in as the lead.
  ProtocolException error(ProtocolException::UNSUPPORTED, "");
  error.setLead(kReasonMarkup);
  error.setCauses(kCauses);
  MIQProtocolGenerator::generateError(DataBufferWrite_UnWrap(nullptr, response), error);
  return 0;
}
