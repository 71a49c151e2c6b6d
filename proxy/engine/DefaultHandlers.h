// DefaultHandlers: the binding of the protocol library's default generators, one entry per
// protocol. The library is loaded once, at construction; switching changes the name reported
// and binds the entries anew from that same library. Copies handed out are private to their
// caller, so the library is never called under the lock.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "ADLModule.h"
#include "AMutex.h"
#include "UpqmeglExport.h"

class DLLRequestModule;

class UPQMEGL_EXPORT DefaultHandlers {
 public:
  enum ProtocolHandler { UNKNOWN = 0, HTTP = 1, FTP = 2, GOPHER = 3, HTTPS = 4 };

  DefaultHandlers();
  DefaultHandlers(const char* library, const char* text);
  ~DefaultHandlers();
  DefaultHandlers(const DefaultHandlers&) = delete;
  DefaultHandlers& operator=(const DefaultHandlers&) = delete;

  // Reports `library` from now on and binds the entries again: 1.
  int switchHandlers(const char* library, const char* text);
  // The name last given.
  std::string currentHandler(const char* text);
  // A copy of the binding of that protocol (the caller deletes it); null above HTTPS.
  std::unique_ptr<DLLRequestModule> getHandler(int index, const char* text);

 private:
  std::string name_;
  std::array<std::unique_ptr<DLLRequestModule>, 5> handlers_;
  ADLModule library_;
  AMutex lock_;
};

// The process's binding, made when the plug-ins are loaded and deleted when they are unloaded.
extern UPQMEGL_EXPORT DefaultHandlers* _defaultProtocolHandlers;
