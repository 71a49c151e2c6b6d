/*
 * Maps file names to type numbers by their extension, then maps the numbers to a content type and
 * a listing tag, including numbers outside the table.
 */
#include <gtest/gtest.h>

#include "FileExt.h"

TEST(FileExtTest, TypesByExtension) {
  struct Case {
    const char* name;
    // The type for names without a usable extension, such as "noext" or "x.". An unlisted
    // extension gives 0 despite the fallback, and "readme" is known by name: it gives 22 with
    // fallback 0.
    int fallback;
    int type;
    const char* contentType;
  };
  const Case cases[] = {
      {"backgrnd.jpg", 22, 2, "image/jpeg"},
      {"checkon.GIF", 22, 3, "image/gif"},
      {"readme", 0, 22, "text/plain"},
      {"README.txt", 0, 22, "text/plain"},
      {"page.HTM", 0, 23, "text/html"},
      {"page.html", 0, 23, "text/html"},
      {"index.asp", 0, 23, "text/html"},
      {"file.xyz", 22, 0, "application/octet-stream"},
      {"noext", 22, 22, "text/plain"},
      {"x.", 7, 7, "multipart/x-zip"},
      {".profile", 22, 0, "application/octet-stream"},
      {"a.b.tar", 0, 8, "multipart/x-tar"},
      {"song.MIDI", 0, 13, "audio/x-midi"},
      {"Main.java", 0, 24, "text/plain"},
      {"run.bat", 0, 25, "text/plain"},
      // An extension that is part of a listed one is not listed.
      {"x.PE", 0, 0, "application/octet-stream"},
  };
  for (const Case& c : cases) {
    int type = FileExt::getFileType(c.name, c.fallback);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_STREQ(FileExt::contentType(type), c.contentType) << c.name;
  }
  EXPECT_STREQ(FileExt::tag(FileExt::FILETYPE_DIRECTORY), "[DIR]");
  // Numbers outside the known types, above or below, get the unknown entry.
  EXPECT_STREQ(FileExt::contentType(99), "application/octet-stream");
  EXPECT_STREQ(FileExt::tag(-1), "[UNK]");
}
