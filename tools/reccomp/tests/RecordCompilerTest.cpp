// The resource-record compiler: the bytes of good texts, the line of each fault, and the
// command that the build runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "RecordCompiler.h"
#include "ScratchDir.h"

namespace reccomp {
namespace {

using namespace std::string_literals;

TEST(RecordCompilerTest, TextsGiveTheirPackedLittleEndianBytes) {
  struct Case {
    const char* text;
    // A std::string built with the s suffix, because a plain C string would end at the first zero
    // byte of the expected record.
    std::string bytes;
  };
  // In the "déc" row the letter c is written \x63: a hex escape takes in every hex digit after it,
  // so "\xE9c" would be read as one escape. The integer rows include both ends of a range, such as
  // -128 and 255 for int8, and show that negative and unsigned spellings of the same bits give the
  // same bytes.
  const Case cases[] = {
      {"int32 1 11000\n", "\x01\0\0\0\xF8\x2A\0\0"s},
      {"int32 -1 0xFFFFFFFF -2147483648", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\0\x80"s},
      {"int16 9 -1 0x8000 65535", "\x09\0\xFF\xFF\0\x80\xFF\xFF"s},
      {"int8 0 -128 255 0x7f", "\0\x80\xFF\x7F"s},
      // Widths mix without padding, in the order written.
      {"int8 1\nint32 2\nint16 3\n", "\x01\x02\0\0\0\x03\0"s},
      {"# a comment\n\n   \nint16 7   # the value\n", "\x07\0"s},
      {"int32 5\r\nint8 6\r\n", "\x05\0\0\0\x06"s},
      {"\tint8\t1\t2", "\x01\x02"s},
      {"utf8 \"Boîte\\0\"", "Bo\xC3\xAEte\0"s},
      {"cp1252 \"fév,août,déc,\\0\"", "f\xE9v,ao\xFBt,d\xE9\x63,\0"s},
      {"cp1252 \"€ – œ\"", "\x80 \x96 \x9C"s},
      {"utf8 \"a\" \"b\"  \"\"", "ab"s},
      {"utf8 \"#not a comment\" # a comment", "#not a comment"s},
      {"utf8 \"\\\\ \\\" \\n \\t \\x41\\xff\"", "\\ \" \n \t A\xFF"s},
      {"utf8 \"x\"\nint16 1", "x\x01\0"s},
      {"", ""},
  };
  for (const Case& c : cases) {
    // All rows share one assertion, so the record's text is attached to a failure to show which
    // row it came from.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(compileRecord(c.text), c.bytes);
  }
}

TEST(RecordCompilerTest, AFaultNamesItsLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;  // part of the message
  };
  // The range rows lie just outside each limit: 256 and -129 for int8, 65536 and -32769 for int16.
  // The long run of nines overflows even 64 bits, so it is reported as no number instead of as one
  // that does not fit. Rows with comments, blank lines or "\r\n" before the fault check that such
  // lines are counted too.
  const Case cases[] = {
      {"int32 1\nint64 2", 2, "unknown field type \"int64\""},
      {"# head\n\nint32", 3, "int32 without a value"},
      {"int8 256", 1, "256 does not fit in 1 byte"},
      {"int8 -129", 1, "-129 does not fit in 1 byte"},
      {"int16 65536", 1, "65536 does not fit in 2 bytes"},
      {"int16 -32769", 1, "does not fit in 2 bytes"},
      {"int32 4294967296", 1, "does not fit in 4 bytes"},
      {"int32 -2147483649", 1, "does not fit in 4 bytes"},
      {"int32 99999999999999999999999", 1, "is not a number"},
      {"int32 12a", 1, "\"12a\" is not a number"},
      {"int32 0x", 1, "is not a number"},
      {"int32 -", 1, "is not a number"},
      {"int32 +1", 1, "is not a number"},
      {"int32 \"12\"", 1, "is not a number"},
      {"int32 1,2", 1, "is not a number"},
      {"utf8 abc", 1, "text must be in double quotes"},
      {"int8 1\nutf8 \"abc", 2, "without its closing quote"},
      {"utf8 \"abc\\", 1, "without its closing quote"},
      {"utf8 \"a\\qb\"", 1, "unknown escape \\q"},
      {"utf8 \"\\x4\"", 1, "\\x needs two hex digits"},
      {"utf8 \"a\"b", 1, "a space must follow a closing quote"},
      {"\"int8\" 1", 1, "a line starts with a field type"},
      {"int8 1\r\n\r\ncp1252 \"日本\"", 3, "Windows-1252 cannot write"},
      {"cp1252 \"\\xff\"", 1, "Windows-1252 cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      compileRecord(c.text);
      // Without this, a row whose text compiles would pass unnoticed, since the checks are in the
      // handler.
      ADD_FAILURE() << "no fault reported";
    } catch (const RecordError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Runs the build's compiler; the exit status and what it wrote on stderr.
std::pair<int, std::string> runCompiler(const std::filesystem::path& in,
                                        const std::filesystem::path& out,
                                        const std::filesystem::path& errors) {
  // std::system gives back only a status, so stderr goes to a file that is read afterwards. The
  // single quotes keep the shell from splitting paths at spaces.
  const std::string command = std::string(JV_RECCOMP) + " '" + in.string() + "' '" + out.string() +
                              "' 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  // The status from std::system is a wait status, not the exit code, and has to be unpacked; -1
  // stands for a command that did not exit normally.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, jv::test::readText(errors.string())};
}

// Binary mode keeps the line ends as given. The temporary stream closes at the end of the
// statement, so the file is complete before the compiler is started on it.
void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

TEST(RecordCompilerCommandTest, WritesTheRecordOrReportsFileAndLine) {
  jv::test::ScratchDir scratch;
  const std::filesystem::path& dir = scratch.path();
  write(dir / "good.txt", "# id\nint32 3\n");
  // The empty string also checks that a good run prints nothing on stderr.
  EXPECT_EQ(runCompiler(dir / "good.txt", dir / "good.bin", dir / "good.err"),
            std::make_pair(0, std::string()));
  EXPECT_EQ(jv::test::readText(scratch.file("good.bin")), "\x03\0\0\0"s);

  write(dir / "bad.txt", "int32 3\n\nint16 70000\n");
  // An output already in place lets the last check of this case tell an untouched file from one
  // that was emptied or replaced.
  write(dir / "bad.bin", "old");
  const auto [status, errors] = runCompiler(dir / "bad.txt", dir / "bad.bin", dir / "bad.err");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors, (dir / "bad.txt").string() + ":3: 70000 does not fit in 2 bytes\n");
  EXPECT_EQ(jv::test::readText(scratch.file("bad.bin")), "old")
      << "a failed compile leaves the former output alone";

  // An input that cannot be opened must fail before anything is written, so no output may appear
  // either.
  EXPECT_EQ(runCompiler(dir / "missing.txt", dir / "m.bin", dir / "m.err").first, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "m.bin"));
}

}  // namespace
}  // namespace reccomp
