/*
 * Wraps the engine's C-style calls so that callers deal in std::string instead of engine strings
 * and raw buffers. The stream overloads first fetch the document info behind the reader and hand
 * it to the overloads that take facts, where a null info gives an empty text or code 0. The
 * answering functions share one order: the head is set first, then the body follows, then the data
 * is ended.
 */
#include "MegStreams.h"

#include "DataBufferReadFunctions.h"
#include "DataBufferWriteFunctions.h"
#include "DocumentInfoFunctions.h"
#include "MIQStringFunctions.h"

namespace MegStreams {

std::string fact(_documentinfo* facts, TextFunction function) {
  _miqstring text{nullptr, 0};
  std::string value;
  if (facts && function(facts->exception, facts, &text) == 0 && text.text) value = text.text;
  // Released on every path, after the text was copied out; the null start value lets a failed call
  // be told from a filled one.
  MIQ_releaseString(&text);
  return value;
}

std::string fact(_databufferread* in, TextFunction function) {
  return fact(DataBufferRead_docInfo(in->exception, in), function);
}

std::string peek(_databufferread* in, size_t length) {
  // A second reader at the same place reads ahead.
  _databufferread* ahead = DataBufferRead_Create(in->exception, in);
  if (!ahead) return {};
  std::string start(length, '\0');
  size_t filled = 0;
  // One read may give less than asked: with length 64 and a first read of 40, the next asks for 24
  // bytes at offset 40. A nonzero result ends the loop and keeps what came so far.
  while (filled < length) {
    int got = 0;
    if (DataBufferRead_read(ahead->exception, ahead, start.data() + filled,
                            static_cast<int>(length - filled), &got) != 0)
      break;
    filled += static_cast<size_t>(got);
  }
  DataBufferRead_Destroy(ahead->exception, ahead);
  start.resize(filled);
  return start;
}

int responseCode(_documentinfo* facts) {
  return facts ? DocumentInfo_responseCode(facts->exception, facts) : 0;
}

int responseCode(_databufferread* in) {
  return responseCode(DataBufferRead_docInfo(in->exception, in));
}

void setResponseHead(_databufferwrite* out, const std::string& head) {
  _documentinfo* info = DataBufferWrite_docInfo(out->exception, out);
  if (info)
    DocumentInfo_setResponseHeaderString(info->exception, info, const_cast<char*>(head.c_str()));
}

void setRequestHead(_databufferwrite* out, const std::string& head) {
  _documentinfo* info = DataBufferWrite_docInfo(out->exception, out);
  if (info) DocumentInfo_setRequestHeader(info->exception, info, const_cast<char*>(head.c_str()));
}

void answerHead(_databufferwrite* out, const std::string& head) {
  setResponseHead(out, head);
  DataBufferWrite_allDataWritten(out->exception, out);
}

void answer(_databufferwrite* out, const std::string& head, const std::string& body) {
  setResponseHead(out, head);
  // The body goes by pointer and size, so zero bytes in it survive, whereas a head passed as a C
  // string ends at its first zero byte.
  DataBufferWrite_write(out->exception, out, const_cast<char*>(body.data()),
                        static_cast<int>(body.size()));
  DataBufferWrite_allDataWritten(out->exception, out);
}

void passThrough(_databufferread* in, _databufferwrite* out, const std::string& head) {
  setResponseHead(out, head);
  DataBufferWrite_writeRemaining(out->exception, out, in);
}

}  // namespace MegStreams
