// ADLModule: a library loaded at run time. Names keep their logical form ("upqprtcl",
// "JVEmail.dll") and are looked up in the install path only.
#pragma once

#include <memory>

#include "AString.h"
#include "UpqExport.h"

namespace jv {
class Module;
}

class UPQ_EXPORT ADLModule {
 public:
  ADLModule();
  // Unloads the library.
  ~ADLModule();
  ADLModule(const ADLModule&) = delete;
  ADLModule& operator=(const ADLModule&) = delete;

  // 0 when loaded; 1, silently, when there is no such library; otherwise the negated error
  // number, reported on standard error.
  int load(const char* name);
  // The symbol's address; null when nothing is loaded or the symbol is missing.
  void* find(const char* symbol) const;
  // find(symbol), else the name under which a library exports a callee-pops function of
  // `arguments` 32-bit arguments: "_" + symbol + "@" + 4 * arguments.
  void* findFactory(const char* symbol, unsigned arguments) const;
  // The loaded library's full file name.
  const AString& fullName() const { return fullName_; }

 private:
  std::unique_ptr<jv::Module> module_;
  AString fullName_;
};
