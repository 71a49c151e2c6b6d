/*
 * Moves variable values between strings and the server's table of calls, which take lengths by
 * pointer and report a code. Reading goes through a buffer kept between calls, so room once grown
 * serves later reads too. That shared buffer also means one object must not read on two threads at
 * once.
 */
#include "XSAPIVariable.h"

#include <cstring>

#include "XSAPILog.h"
#include "XSAPIServerCalls.h"

namespace {

constexpr unsigned long kFirstCapacity = 255;

}  // namespace

unsigned long XSAPIVariable::retrieve(void* handle, const char* name, std::string& value) {
  if (buffer_.empty()) buffer_.resize(kFirstCapacity + 1);
  unsigned long nameLength = std::strlen(name);
  unsigned long capacity = buffer_.size() - 1;
  unsigned long rc = XSAPI_OK;
  calls_.getVariable(handle, name, &nameLength, buffer_.data(), &capacity, &rc);
  // The first offer is 255 bytes. For a value of 1000 the server sets capacity to 1000, the buffer
  // grows to 1001 and the second call gets it.
  if (rc == XSAPI_TOO_SMALL) {
    buffer_.resize(capacity + 1);
    capacity = buffer_.size() - 1;
    calls_.getVariable(handle, name, &nameLength, buffer_.data(), &capacity, &rc);
  }
  // There is no third try, and a length beyond the buffer fails even under XSAPI_OK, so assign
  // stays inside the buffer.
  if (rc != XSAPI_OK || capacity > buffer_.size() - 1) {
    std::string code = std::to_string(rc);
    XSAPILogError("XSAPIVariable::retrieve() Error retrieving %s Error code %s", name,
                  code.c_str());
    value.clear();
    return rc != XSAPI_OK ? rc : XSAPI_TOO_SMALL;
  }
  value.assign(buffer_.data(), capacity);
  return XSAPI_OK;
}

unsigned long XSAPIVariable::store(void* handle, const char* name, const std::string& value) {
  unsigned long nameLength = std::strlen(name);
  unsigned long valueLength = value.size();
  unsigned long rc = XSAPI_OK;
  calls_.setVariable(handle, name, &nameLength, value.c_str(), &valueLength, &rc);
  if (rc != XSAPI_OK) {
    std::string code = std::to_string(rc);
    XSAPILogError("XSAPIVariable::store() unable to set %s : %s Error code %s", name, value.c_str(),
                  code.c_str());
  }
  return rc;
}
