/*
 * Runs the module, then hands an abort of the input to the output before closing it.
 */
#include "RequestEditorRule.h"

#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"

int RequestEditorRule::run(_databufferread* in, _databufferwrite* out, _megmeta* meta) {
  int result = module().invokeRequestEditor(in, out, meta);
  if (in->object->isAbort()) out->object->setAbort();
  out->object->allDataWritten();
  return result;
}
