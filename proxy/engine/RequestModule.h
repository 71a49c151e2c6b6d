// RequestModule: a rule's binding to the code of its MEG. Each invoke calls the entry with the
// handles and returns its result.
#pragma once

#include "LiteString.h"
#include "MIQHandles.h"
#include "UpqmeglExport.h"

class UPQMEGL_EXPORT RequestModule {
 public:
  explicit RequestModule(const LiteString& name);
  virtual ~RequestModule();
  RequestModule(const RequestModule&) = delete;
  RequestModule& operator=(const RequestModule&) = delete;

  // The library and the entry, for messages.
  const LiteString& name() const { return name_; }

  virtual int invokeGenerator(_databufferread* request, _databufferwrite* response,
                              _megmeta* meta) = 0;
  virtual int invokeRequestEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) = 0;
  virtual int invokeEditor(_databufferread* in, _databufferwrite* out, _megmeta* meta) = 0;
  virtual int invokeEditorStart(_documentinfo* response, _megmeta* meta) = 0;
  virtual int invokeMonitor(_databufferread* reader, _megmeta* meta) = 0;
  virtual int invokePeriodic(_megmeta* meta) = 0;

 private:
  LiteString name_;
};
