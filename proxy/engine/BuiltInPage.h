// What the built-in plug-in's pages share: their head, the reading of a posted form, and the
// check that lets a page change state only on a POST with this run's token.
#pragma once

#include <string>

#include "_CGIForm.h"

class _DataBufferRead;
class _DataBufferWrite;

namespace BuiltInPage {

inline constexpr const char* kServerText = "MIQ Proxy Server 3.0";

// "Date: <now>\r\nServer: MIQ Proxy Server 3.0\r\n".
std::string dateAndServer();
// Sets the head, writes the body and marks the response complete.
void answer(_DataBufferWrite& response, const std::string& head, const std::string& body);
// "<head><TITLE>MIQ <title></TITLE></head><body background=...>".
std::string pageStart(const std::string& title);
// The link to the maker's home page (the MIQ HomePage setting).
std::string homePageLink();
// The request's body, read in pieces until its end (at most the form size limit).
std::string readBody(_DataBufferRead& request);
// Whether the request may change state: a POST whose form carries this run's token. Else the
// page of refusal (405 or 403) is the answer and false is returned. `form` receives the form.
bool changeAllowed(_DataBufferRead& request, _DataBufferWrite& response, _CGIForm& form);
// The form field's value; the empty text when it is absent.
std::string field(_CGIForm& form, const char* name);

}  // namespace BuiltInPage
