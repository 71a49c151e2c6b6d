#include "MegStreams.h"

#include "DataBufferReadFunctions.h"
#include "DataBufferWriteFunctions.h"
#include "DocumentInfoFunctions.h"
#include "MIQStringFunctions.h"

namespace MegStreams {

std::string fact(_databufferread* in, TextFunction function) {
  _documentinfo* info = DataBufferRead_docInfo(in->exception, in);
  _miqstring text{nullptr, 0};
  std::string value;
  if (info && function(info->exception, info, &text) == 0 && text.text) value = text.text;
  MIQ_releaseString(&text);
  return value;
}

int responseCode(_databufferread* in) {
  _documentinfo* info = DataBufferRead_docInfo(in->exception, in);
  return info ? DocumentInfo_responseCode(info->exception, info) : 0;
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
  DataBufferWrite_write(out->exception, out, const_cast<char*>(body.data()),
                        static_cast<int>(body.size()));
  DataBufferWrite_allDataWritten(out->exception, out);
}

void passThrough(_databufferread* in, _databufferwrite* out, const std::string& head) {
  setResponseHead(out, head);
  DataBufferWrite_writeRemaining(out->exception, out, in);
}

}  // namespace MegStreams
