/*
 * Binds one exported function by address and calls it through whichever signature the invoked
 * operation requires. The constructor does the lookup, copies share its result, and each invoke
 * method gets the typed pointer from entryAs before calling it or falling back to a fixed result.
 * The address carries no type, so the rule that uses a module must invoke the operation its
 * function was written for.
 */
#include "DLLRequestModule.h"

#include <string>

#include "ADLModule.h"
#include "FrameworkLog.h"
#include "HTTPSHandlerEntry.h"
#include "MEGEntries.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"

namespace {

// Builds the name shown in log and trace lines: the library's full name, a dot and the entry.
LiteString bindingName(const ADLModule& library, const char* entry) {
  std::string name = static_cast<const char*>(library.fullName());
  return (name + "." + entry).c_str();
}

}  // namespace

DLLRequestModule::DLLRequestModule(const ADLModule& library, const char* entry)
    : RequestModule(bindingName(library, entry)), entry_(library.find(entry)) {
  // A failed lookup is logged but not raised; the object stays usable and loaded() tells the
  // difference.
  if (!entry_) {
    LogAndTrace(MIQRecord::TYPE_WARNING, 0, "DLLRequestModule::c-tor() Loading %s failed",
                name().getStr());
  }
}

// Takes over the address as it is, so a copy costs no lookup and a missing entry is not logged
// again.
DLLRequestModule::DLLRequestModule(const DLLRequestModule& other)
    : RequestModule(other.name()), entry_(other.entry_) {}

template <typename Entry>
Entry DLLRequestModule::entryAs(const char* operation) const {
  // The text is put together only when this trace bit is set, which spares ordinary calls the
  // string work.
  if (miqTraceOptions & MIQRecord::TYPE_DEVELOP) {
    // The operation becomes part of the format and "%s" is left for the name: "invokeEditor" gives
    // "DLLRequestModule::invokeEditor() %s". An operation must therefore hold no percent sign.
    std::string format = std::string("DLLRequestModule::") + operation + "() %s";
    TraceWhenWanted(MIQRecord::TYPE_DEVELOP, MIQRecord::AREA_MEG, format.c_str(), name().getStr());
  }
  // A null address stays null after the cast, which is what the invoke methods test.
  return reinterpret_cast<Entry>(entry_);
}

int DLLRequestModule::invokeGenerator(_databufferread* request, _databufferwrite* response,
                                      _megmeta* meta) {
  auto entry = entryAs<MEGGeneratorEntry>("invokeGenerator");
  return entry ? entry(request, response, meta) : 1;
}

int DLLRequestModule::invokeRequestEditor(_databufferread* in, _databufferwrite* out,
                                          _megmeta* meta) {
  auto entry = entryAs<MEGRequestEditorEntry>("invokeRequestEditor");
  return entry ? entry(in, out, meta) : 1;
}

int DLLRequestModule::invokeEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) {
  auto entry = entryAs<MEGEditorEntry>("invokeEditor");
  return entry ? entry(in, out, meta) : 1;
}

int DLLRequestModule::invokeEditorStart(_documentinfo* response, _megmeta* meta) {
  auto entry = entryAs<MEGEditorStartEntry>("invokeEditorStart");
  // The fallback differs from the 1 of the other methods; keep it when changing them together.
  return entry ? entry(response, meta) : 0;
}

int DLLRequestModule::invokeMonitor(_databufferread* reader, _megmeta* meta) {
  auto entry = entryAs<MEGMonitorEntry>("invokeMonitor");
  return entry ? entry(reader, meta) : 1;
}

int DLLRequestModule::invokePeriodic(_megmeta* meta) {
  auto entry = entryAs<MEGPeriodicEntry>("invokePeriodic");
  return entry ? entry(meta) : 1;
}

// Not an override, so callers need the concrete class, not a RequestModule.
int DLLRequestModule::invokeHTTPSHandler(MIQSocket* client, const char* requestHead,
                                         const char* target) {
  auto entry = entryAs<HTTPSHandlerEntry>("invokeHTTPSHandler");
  return entry ? entry(client, requestHead, target) : 1;
}
