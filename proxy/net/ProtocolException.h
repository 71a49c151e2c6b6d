// ProtocolException: why a default generator could not serve a request. The generators turn
// it into their error page: the reason is the lead followed by the text, escaped; the lead and
// the causes are markup of the proxy's own (never put a server's or the request's text
// there).
#pragma once

#include <string>

#include "UpqprtclExport.h"

class UPQPRTCL_EXPORT ProtocolException {
 public:
  // UNSUPPORTED: the request names something the generator does not serve (a protocol, a
  // Gopher type); FAILURE: every other failure. The error page does not show it.
  enum errorType { UNSUPPORTED = 0, FAILURE = 1 };

  ProtocolException(errorType type, const char* text);
  ProtocolException(const char* text, errorType type);

  // An empty text leaves the causes unset.
  void setCauses(const char* causes);
  // Markup shown before the text, such as "Remote FTP Server Responds:<p>".
  void setLead(const char* lead);
  // The status line's code and reason of the error page ("400 MIQ Server Error" unless set).
  void setStatus(const char* status) { status_ = status; }

  // Null when empty.
  const char* text() const { return text_.empty() ? nullptr : text_.c_str(); }
  const char* causes() const { return causes_.empty() ? nullptr : causes_.c_str(); }
  const std::string& lead() const { return lead_; }
  errorType type() const { return type_; }
  const char* status() const { return status_; }

 private:
  std::string text_;
  std::string causes_;
  std::string lead_;
  errorType type_;
  const char* status_ = "400 MIQ Server Error";
};
