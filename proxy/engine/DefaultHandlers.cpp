/*
 * Keeps one bound entry per protocol in an array indexed by ProtocolHandler, and guards the array
 * and the reported name with one lock. kEntries must stay in the order of that enum.
 */
#include "DefaultHandlers.h"

#include "AAutoMutex.h"
#include "DLLRequestModule.h"

DefaultHandlers* _defaultProtocolHandlers = nullptr;

namespace {

// By protocol index.
constexpr const char* kEntries[] = {"DefaultUnknownProtocolHandler", "DefaultHTTPProtocolHandler",
                                    "DefaultFTPProtocolHandler", "DefaultGopherProtocolHandler",
                                    "DefaultHTTPSProtocolHandler"};

}  // namespace

DefaultHandlers::DefaultHandlers() : DefaultHandlers("miqprtcl", nullptr) {}

DefaultHandlers::DefaultHandlers(const char* library, const char* text) {
  // Loaded first, since switchHandlers looks its entries up in library_.
  library_.load(library);
  switchHandlers(library, text);
}

// Defined here, where DLLRequestModule is complete, as deleting through unique_ptr requires.
DefaultHandlers::~DefaultHandlers() = default;

int DefaultHandlers::switchHandlers(const char* library, const char* /*text*/) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  name_ = library ? library : "";
  for (size_t i = 0; i < handlers_.size(); ++i) {
    handlers_[i] = std::make_unique<DLLRequestModule>(library_, kEntries[i]);
  }
  return 1;
}

std::string DefaultHandlers::currentHandler(const char* /*text*/) {
  lock_.lock();
  AAutoMutex unlock(&lock_);
  return name_;
}

std::unique_ptr<DLLRequestModule> DefaultHandlers::getHandler(int index, const char* /*text*/) {
  // HTTPS is the last index: 4 is accepted, while 5 and -1 give null.
  if (index < 0 || index > HTTPS) return nullptr;
  lock_.lock();
  AAutoMutex unlock(&lock_);
  // Copied under the lock, because a concurrent switch deletes the module held in this slot.
  return std::make_unique<DLLRequestModule>(*handlers_[index]);
}
