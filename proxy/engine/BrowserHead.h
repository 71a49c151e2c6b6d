// The response head as the browser gets it: the proxy never keeps a browser connection, so
// whichever MEG wrote the head, its Connection, Keep-Alive and Proxy-Connection lines go and
// "Connection: close" ends it.
#pragma once

#include <string>
#include <string_view>

class _DocumentInfo;

// The head with those lines replaced; a text without a status line stays as it is.
std::string browserHead(std::string_view head);
// Rewrites the response head of the facts so.
void prepareBrowserHead(_DocumentInfo& facts);
