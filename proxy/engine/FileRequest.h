// FileRequest: one request read from a file and run through the whole pipeline without a
// browser; the final response (head and body) goes to another file. The console server's
// single-request mode uses it.
#pragma once

#include "BaseClientRequest.h"
#include "LiteString.h"
#include "UpqmeglExport.h"

class UPQMEGL_EXPORT FileRequest : public BaseClientRequest {
 public:
  FileRequest(const char* inputFile, const char* outputFile);
  ~FileRequest() override;
  // Runs the request on the calling thread; its MEGs run on the pool. 0.
  long process();
  int checkForAbort() override { return 0; }

 private:
  // Reads the input file into the request stream.
  void readRequest();
  void serve();
  void writeResponse(_DataBufferRead& response);

  LiteString inputFile_;
  LiteString outputFile_;
};

extern "C" {
// Runs the request of inputFile and writes its response to outputFile; returns once the
// request is done, or after a bounded wait, when the engine's reaper takes it over. 0.
UPQMEGL_EXPORT int MIQServerProcessOneRequest(const char* inputFile, const char* outputFile);
}
