// The per-run token of the built-in pages: the pages that change the proxy's state act only
// on a POST that carries it, so a page of another site cannot make a browser change them.
// A new token is drawn at every start of the engine; the setup form carries it, and local
// tools read it from <root>/run/miq.token, which only the proxy's account can read.
#pragma once

#include <string>

// Draws a new token and writes the token file.
void NewRunToken();
std::string RunToken();
// Whether the text is this run's token (compared in constant time).
bool IsRunToken(const char* text);
