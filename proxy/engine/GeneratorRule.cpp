/*
 * Passes one request to the module's generator and carries an abort or a completed answer over to
 * the response.
 */
#include "GeneratorRule.h"

#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"

int GeneratorRule::run(_databufferread* request, _databufferwrite* response, _megmeta* meta) {
  int result = module().invokeGenerator(request, response, meta);
  if (request->object->isAbort()) response->object->setAbort();
  if (result == 0) response->object->allDataWritten();
  return result;
}
