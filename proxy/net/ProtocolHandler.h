// The entry convention of the default generators: the engine calls an exported entry with the
// request and response handles of the plug-in function interface; the entry builds its
// generator on the stack over the unwrapped buffers and runs it.
#pragma once

#include "DataBufferReadFunctions.h"
#include "DataBufferWriteFunctions.h"
#include "MEGEntries.h"

template <class Generator>
int RunProtocolHandler(_databufferread* request, _databufferwrite* response) {
  Generator generator(DataBufferRead_UnWrap(nullptr, request),
                      DataBufferWrite_UnWrap(nullptr, response));
  return generator.generate();
}
