// What the tests' plug-ins do with their streams, through the plug-in function interface.
#pragma once

#include <string>

#include "MIQPluginInterface.h"

// The rest of the stream, to its end.
inline std::string PluginReadAll(_databufferread* in) {
  std::string text;
  char piece[512];
  for (;;) {
    int got = 0;
    int status = DataBufferRead_read(in->exception, in, piece, sizeof piece, &got);
    text.append(piece, got);
    if (status != 0) return text;
  }
}

// Sets the response head and writes the body.
inline void PluginAnswer(_databufferwrite* response, const std::string& head,
                         const std::string& body) {
  _documentinfo* out = DataBufferWrite_docInfo(response->exception, response);
  DocumentInfo_setResponseHeaderString(out->exception, out, const_cast<char*>(head.c_str()));
  DataBufferWrite_write(response->exception, response, const_cast<char*>(body.data()),
                        static_cast<int>(body.size()));
}
