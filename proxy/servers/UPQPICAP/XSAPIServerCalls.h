// The calls the adapter makes into the outside web server, as a table the server's glue fills
// in (the Apache module, or a fake in tests). Each call reports through its last argument:
// XSAPI_OK, XSAPI_TOO_SMALL (get-variable: the capacity now holds the size needed) or
// XSAPI_END (read-client: no more data); any other value is an error.
#pragma once

#include "UpqExport.h"

inline constexpr unsigned long XSAPI_OK = 0;
inline constexpr unsigned long XSAPI_TOO_SMALL = 6;
inline constexpr unsigned long XSAPI_END = 8;

struct XSAPIServerCalls {
  // Copies the variable's value into buffer; *capacity receives its length.
  void (*getVariable)(void* handle, const char* name, unsigned long* nameLength, char* buffer,
                      unsigned long* capacity, unsigned long* rc);
  void (*setVariable)(void* handle, const char* name, unsigned long* nameLength, const char* value,
                      unsigned long* valueLength, unsigned long* rc);
  // Reads the request's body: *length is the room on entry and the bytes read on return.
  void (*readClient)(void* handle, char* buffer, unsigned long* length, unsigned long* rc);
  void (*writeClient)(void* handle, const char* data, unsigned long* length, unsigned long* rc);
  // Whether a response filter's stream carries the response head as bytes before the body. A
  // server that keeps heads apart (Apache) passes only the body, and takes the edited head
  // through the variables alone.
  int rawHeads;
};
