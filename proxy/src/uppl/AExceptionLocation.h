// Where an AException was thrown: file, function and line. Null texts read as empty.
#pragma once

#include "AString.h"
#include "UpqExport.h"

class UPQ_EXPORT AExceptionLocation {
 public:
  AExceptionLocation() = default;
  AExceptionLocation(const char* fileName, const char* functionName, unsigned long lineNumber);

  const AString& getFileName() const { return fileName_; }
  const AString& getFunctionName() const { return functionName_; }
  unsigned long getLineNumber() const { return lineNumber_; }

 private:
  AString fileName_;
  AString functionName_;
  unsigned long lineNumber_ = 0;
};
