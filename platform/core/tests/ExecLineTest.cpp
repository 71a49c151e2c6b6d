/*
 * Pins down with tables how ExecLine::split turns an Exec line into arguments and how join builds
 * a line from them. split unquotes, replaces field codes from the Fields given, and returns no
 * value for an invalid line. join must quote and escape so that split gives back the same
 * arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExecLine.h"

namespace jv {
namespace {

using Argv = std::vector<std::string>;

TEST(ExecLineTest, SplitsByTheQuotingRules) {
  // Inside quotes a backslash escapes only the quote, the backquote, the dollar and itself, so \n
  // stays two characters. A quoted part may sit within a word, and "" gives an empty argument
  // rather than none.
  struct Case {
    const char* line;
    Argv argv;
  } cases[] = {
      {"prog", {"prog"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {R"(prog "two words")", {"prog", "two words"}},
      {R"("/opt/My Game/run" --level 2)", {"/opt/My Game/run", "--level", "2"}},
      {R"(prog "a \"quoted\" word")", {"prog", R"(a "quoted" word)"}},
      {R"(prog "\$HOME \`x\` back\\slash")", {"prog", R"($HOME `x` back\slash)"}},
      {R"(prog "keep \n as is")", {"prog", R"(keep \n as is)"}},
      {R"(prog "")", {"prog", ""}},
      {R"(prog pre"mid dle"post)", {"prog", "premid dlepost"}},
      {"prog 100%% \"50%%\"", {"prog", "100%", "50%"}},
      // Outside quotes the characters stand for themselves, as written.
      {R"(prog 'x y' a\b $V)", {"prog", "'x", "y'", R"(a\b)", "$V"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ExecLine::split(c.line), c.argv);
  }
}

TEST(ExecLineTest, ExpandsFieldCodes) {
  ExecLine::Fields none;
  ExecLine::Fields two{{"/home/a/x y.txt", "/home/a/z.txt"}, "jeu", "Mon jeu", "/apps/jeu.desktop"};
  ExecLine::Fields noIcon{{}, "", "Jeu", ""};
  struct Case {
    const char* line;
    // Only a reference, so the Fields above must be named variables that outlive the table.
    const ExecLine::Fields& fields;
    // A code standing alone with nothing to insert adds no argument, but "--file=%f" without a
    // file still leaves "--file=". A file name with a blank stays one argument, as codes are
    // replaced after the line is split.
    Argv argv;
  } cases[] = {
      {"prog %f", none, {"prog"}},
      {"prog %f", two, {"prog", "/home/a/x y.txt"}},
      {"prog %u end", two, {"prog", "/home/a/x y.txt", "end"}},
      {"prog %F", two, {"prog", "/home/a/x y.txt", "/home/a/z.txt"}},
      {"prog %U --", none, {"prog", "--"}},
      {"prog --file=%f", none, {"prog", "--file="}},
      {"prog --file=%f", two, {"prog", "--file=/home/a/x y.txt"}},
      {"prog %i %c", two, {"prog", "--icon", "jeu", "Mon jeu"}},
      {"prog %i %c", noIcon, {"prog", "Jeu"}},
      {"prog %k", two, {"prog", "/apps/jeu.desktop"}},
      {"prog %k", none, {"prog"}},
      {"prog %d %D %n %N %v %m x", two, {"prog", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ExecLine::split(c.line, c.fields), c.argv);
  }
}

TEST(ExecLineTest, RefusesInvalidLines) {
  // A file is supplied so that the refusals come from the line itself. %F and %i can yield several
  // arguments or none, so they must stand alone and not be glued to other text.
  ExecLine::Fields files{{"/tmp/a; rm -rf ~"}, "", "", ""};
  for (const char* line : {
           R"(prog "unclosed)",
           "prog %z",
           "prog %",
           "prog x%F",
           "prog %Fx",
           "prog --icon=%i",
           // A file name spliced into a quoted text could become shell code.
           R"(sh -c "cat %f")",
           R"(prog "50%")",
       }) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ExecLine::split(line, files).has_value());
  }
}

TEST(ExecLineTest, JoinedArgumentsSplitBackUnchanged) {
  std::vector<Argv> vectors = {
      {"/usr/bin/prog"},
      {"/opt/My Game/run", "--level", "2"},
      {"prog", ""},
      {"prog", R"(a "b" `c` $d \e)"},
      {"prog", "100%", "%f", "tab\there", "line\nbreak"},
      {"prog", "'single'", "a>b", "x|y", "~", "#", "(paren)", "semi;colon", "*?"},
      {"prog", "é ü €"},
  };
  for (const Argv& argv : vectors) {
    std::string line = ExecLine::join(argv);
    SCOPED_TRACE(line);
    EXPECT_EQ(ExecLine::split(line), argv);
  }
  // Quotes are added only where needed: the blank calls for them, whereas the percent sign is just
  // doubled.
  EXPECT_EQ(ExecLine::join({"/usr/bin/prog", "a b", "50%"}), R"(/usr/bin/prog "a b" 50%%)");
}

}  // namespace
}  // namespace jv
