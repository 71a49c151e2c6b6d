// The file-type table: for each file type its extensions (upper-case words, each between
// blanks), its MIME type and its tag in listings. The index is the file type.
#pragma once

struct FileTypeRow {
  const char* extensions;
  const char* mimeType;
  const char* tag;
};

inline constexpr int kFileTypeCount = 28;
extern const FileTypeRow kFileTypes[kFileTypeCount];
