// DLLRequestModule: a rule's binding to a function that a loaded library exports. The entry is
// looked up once; without it every invoke returns 1 (the request is passed on), but an
// editor's start 0 (the editor is called and decides).
#pragma once

#include "RequestModule.h"
#include "UpqmeglExport.h"

class ADLModule;
class MIQSocket;

class UPQMEGL_EXPORT DLLRequestModule final : public RequestModule {
 public:
  // The library stays loaded for as long as the binding and its copies are used.
  DLLRequestModule(const ADLModule& library, const char* entry);
  DLLRequestModule(const DLLRequestModule& other);

  int loaded() const { return entry_ != nullptr; }

  int invokeGenerator(_databufferread* request, _databufferwrite* response,
                      _megmeta* meta) override;
  int invokeRequestEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) override;
  int invokeEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) override;
  int invokeEditorStart(_documentinfo* response, _megmeta* meta) override;
  int invokeMonitor(_databufferread* reader, _megmeta* meta) override;
  int invokePeriodic(_megmeta* meta) override;
  // The CONNECT handler's entry: browser socket, request head, host and port.
  int invokeHTTPSHandler(MIQSocket* client, const char* requestHead, const char* target);

 private:
  // Traces the call and returns the entry as that kind of function; null without one.
  template <typename Entry>
  Entry entryAs(const char* operation) const;

  void* entry_;
};
