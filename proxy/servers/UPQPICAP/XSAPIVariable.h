// XSAPIVariable: reads and writes one of the outside server's variables for a request, with a
// value buffer that grows to what the server says it needs.
#pragma once

#include <string>
#include <vector>

struct XSAPIServerCalls;

class XSAPIVariable {
 public:
  explicit XSAPIVariable(const XSAPIServerCalls& calls) : calls_(calls) {}

  // The server's code; `value` holds the value when it is XSAPI_OK. A failure is logged.
  unsigned long retrieve(void* handle, const char* name, std::string& value);
  unsigned long store(void* handle, const char* name, const std::string& value);

 private:
  const XSAPIServerCalls& calls_;
  std::vector<char> buffer_;
};
