// Text for an HTML page: '&', '<', '>', '"' and '\'' become character references, so text
// from a request or a server shows as text and never as markup, also inside attribute values.
#pragma once

#include <string>
#include <string_view>

#include "UpqExport.h"

UPQ_EXPORT std::string HtmlEscape(std::string_view text);
