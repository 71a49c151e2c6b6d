// FileExt: the file types of the framework's file servers (the FTP generator's listings and
// the engine's data files): a type by file name extension, with its content type and its tag
// in listings.
#pragma once

#include "LiteString.h"
#include "UpqExport.h"

class UPQ_EXPORT FileExt {
 public:
  static constexpr int FILETYPE_UNKNOWN = 0;
  static constexpr int FILETYPE_README = 22;
  static constexpr int FILETYPE_HTML = 23;
  // Types below this one are binary files.
  static constexpr int FILETYPE_FIRST_TEXT = 22;
  static constexpr int FILETYPE_DIRECTORY = 26;
  static constexpr int FILETYPE_LINK = 27;

  // The type of the name's extension (ignoring case); "README" is text. A name without an
  // extension, or ending in ".", gets `fallback`; an extension not in the table gets 0.
  static int getFileType(const LiteString& name, int fallback);
  // The type's content type and listing tag; those of type 0 for a type not in the table.
  static const char* contentType(int fileType);
  static const char* tag(int fileType);
};
