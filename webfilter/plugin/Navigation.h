// Navigation: whether a request asks for a document the browser shows (a page, a frame, an
// embedded or object document) or for a part of one (a picture, a style sheet, a script...).
// Browsers say so in Sec-Fetch-Mode and Sec-Fetch-Dest, which no page can set; the children's
// browser always sends them. A request without either is taken for a navigation.
#pragma once

#include <string_view>

bool IsNavigation(std::string_view requestHead);
