// Drives the default generators without the engine's request pipeline: the request head (and
// body) go into a request buffer as the pipeline would put them there, and the answer is
// collected from the response buffer or sent to a browser connection.
#pragma once

#include <memory>
#include <string>

#include "MIQSocket.h"

struct GeneratorAnswer {
  std::string head;
  std::string body;
  bool aborted = false;
};

// Runs the HTTP generator on the request and collects its answer.
GeneratorAnswer RunHttpGenerator(const std::string& head, const std::string& body = "");
// Serves the request to the browser connection through the exported HTTP entry, as the engine
// does when no plug-in generator takes it.
void ServeHttp(MIQSocket& browser, const std::string& head, const std::string& body);
