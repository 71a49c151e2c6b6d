// FileExtException: why the data-files generator could not serve a file. Its message becomes
// the text of the error page.
#pragma once

#include "UpqmeglExport.h"

class UPQMEGL_EXPORT FileExtException {
 public:
  enum errorType { FILE_ERROR = 1 };

  FileExtException(const char* message, errorType type);
  FileExtException(errorType type, const char* message);
  FileExtException(const FileExtException& other);
  FileExtException& operator=(const FileExtException&) = delete;
  ~FileExtException();

  // The message; the empty text when there is none.
  const char* message() const { return message_ ? message_ : ""; }
  errorType type() const { return type_; }

 private:
  char* message_ = nullptr;
  char* detail_ = nullptr;
  errorType type_;
};
