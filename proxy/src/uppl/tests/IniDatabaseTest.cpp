/*
 * Exercises the ini database from file text to process-wide access, working on real files in a
 * temporary folder. Some tests use a database object directly and read the file back through a
 * second one; others go through the free functions that share pDB. Tests that inspect the log or
 * trace start the message manager first and end it before reading the file. The fixture tidies up
 * the shared database and the manager, so a test may leave either of them in place.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "IniDatabaseFunctions.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"
#include "TempWorkFolder.h"
#include "_IniDatabase.h"

namespace {

std::string text(const LiteString& s) {
  return s.getStr();
}

// The end of a written record line without an area: type label, blank area label, message.
std::string recordEnd(const char* typeLabel, const std::string& message) {
  // The ten blanks stand where an area label would be, which lets a test match a record's end
  // without knowing what comes before the type label.
  return typeLabel + std::string(10, ' ') + " " + message + "\n";
}

class IniDatabaseTest : public testing::Test {
 protected:
  // A destructor body runs before the members are destroyed, so the database and the log are
  // closed while the temporary folder still exists. Tests may already have ended the manager, so
  // ending it again has to be harmless.
  ~IniDatabaseTest() override {
    if (pDB) ReleaseDataBaseObject();
    MessageManagerEnd();
  }

  // Loads `file` as upmiq.ini and hands back the database.
  std::unique_ptr<_IniDatabase> loaded(const std::string& file) {
    TempWorkFolder::write("upmiq.ini", file);
    return std::make_unique<_IniDatabase>("upmiq.ini");
  }

  TempWorkFolder folder;
};

TEST_F(IniDatabaseTest, StoresSortedEscapedSectionsWithCrLf) {
  {
    // The block ends the database's life before the file is read, so whatever its destructor
    // writes is included in the comparison.
    _IniDatabase db("upmiq.ini");
    db.setValue("a", "k", "v", 0);
    // Sections and keys come out in byte order, not in order of insertion: A (65) precedes the
    // bracket (91), which precedes a (97), and key b precedes z.
    db.setValue("A", "z", "1", 0);
    db.setValue("A", "b", "a=b", 0);
    // Characters with a meaning in the file are escaped: an equals sign becomes \-, brackets
    // become \{ and \}, a backslash is doubled, and line ends become \n and \r. Otherwise this
    // section name or value would break the line structure on loading.
    db.setValue("[x]", "back\\slash", "line\nbreak\r", 0);
  }
  EXPECT_EQ(TempWorkFolder::read("upmiq.ini"),
            "[A]\r\nb = a\\-b\r\nz = 1\r\n\r\n"
            "[\\{x\\}]\r\nback\\\\slash = line\\nbreak\\r\r\n\r\n"
            "[a]\r\nk = v\r\n\r\n");
  _IniDatabase again("upmiq.ini");
  EXPECT_EQ(text(again.getValue("A", "b")), "a=b");
  EXPECT_EQ(text(again.getValue("[x]", "back\\slash")), "line\nbreak\r");
  EXPECT_EQ(text(again.getValue("a", "k")), "v");
  EXPECT_EQ(text(again.getValue("A", "k")), "") << "sections are case-sensitive";
}

TEST_F(IniDatabaseTest, LoadsLinesAsWritten) {
  // A key ahead of the first section is dropped, and text after a closing bracket is ignored. The
  // header without a closing bracket opens no section, so afterBroken still lands in One. The
  // second [One] adds to the first. In the escaped value, an unknown escape such as \q yields the
  // bare letter, and the lone backslash at the end disappears.
  auto db = loaded(
      "orphan = dropped\n"
      "[One] trailing text\n"
      "key=value\n"
      "  spaced   =   both ends  \r\n"
      "\n"
      "repeated = first\n"
      "repeated = last\n"
      "not a key line\n"
      "[Sect\n"
      "afterBroken = one\n"
      "[Two]\n"
      "escaped = a\\-b\\{c\\}\\q\\\n"
      "[One]\n"
      "merged = yes\n");
  struct Case {
    const char *section, *key, *value;
  } cases[] = {
      {"One", "key", "value"},       {"One", "spaced", "both ends"}, {"One", "repeated", "last"},
      {"One", "afterBroken", "one"}, {"One", "merged", "yes"},       {"Two", "escaped", "a=b[c]q"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(db->getValue(c.section, c.key)), c.value) << c.section << "/" << c.key;
  }
  EXPECT_EQ(db->exists("One", "orphan"), 0);
  EXPECT_EQ(db->exists("Sect", "afterBroken"), 0);
  EXPECT_EQ(db->exists("One", "not a key line"), 0);
}

TEST_F(IniDatabaseTest, ValuesLoseOuterBlanksOnceReadBack) {
  {
    _IniDatabase db("upmiq.ini");
    // The value in memory keeps its blanks, but the loader strips blanks around key and value, so
    // they are gone after a round trip.
    db.setValue("S", "k", "  padded  ", 1);
    EXPECT_EQ(text(db.getValue("S", "k")), "  padded  ");
  }
  _IniDatabase again("upmiq.ini");
  EXPECT_EQ(text(again.getValue("S", "k")), "padded");
}

TEST_F(IniDatabaseTest, DefaultsApplyOnlyToMissingSections) {
  auto db = loaded("[S]\nint = 42x\nneg = -7\nreal = 2.5\nzero = 0\nword = abc\n");
  EXPECT_EQ(text(db->getValue("Missing", "k", "dflt")), "dflt");
  // The section exists and the key doesn't, so the result is an empty string rather than the
  // default. The numeric getters below follow the same rule and give 0 for such a key.
  EXPECT_EQ(text(db->getValue("S", "k", "dflt")), "");
  EXPECT_EQ(text(db->getValue("Missing", "k")), "");
  // Parsing stops at the first character that is not part of the number, so 42x reads as 42.
  EXPECT_EQ(db->getIntValue("S", "int", 5), 42);
  EXPECT_EQ(db->getIntValue("S", "neg", 5), -7);
  EXPECT_EQ(db->getIntValue("S", "missing", 5), 0);
  EXPECT_EQ(db->getIntValue("Missing", "int", 5), 5);
  EXPECT_EQ(db->getDoubleValue("S", "real", 1.0), 2.5);
  EXPECT_EQ(db->getDoubleValue("S", "missing", 1.0), 0.0);
  EXPECT_EQ(db->getDoubleValue("Missing", "real", 1.0), 1.0);
  // A boolean is true for a non-zero number; text without a number, such as abc, counts as 0 even
  // when the default is 1.
  EXPECT_EQ(db->getBooleanValue("S", "int", 0), 1);
  EXPECT_EQ(db->getBooleanValue("S", "zero", 1), 0);
  EXPECT_EQ(db->getBooleanValue("S", "word", 1), 0);
  EXPECT_EQ(db->getBooleanValue("Missing", "zero", 1), 1);
  EXPECT_EQ(db->exists("S", "real"), 1);
  EXPECT_EQ(db->exists("S", "REAL"), 0);
}

TEST_F(IniDatabaseTest, NumbersReadBackExactly) {
  {
    _IniDatabase db("upmiq.ini");
    for (double d : {0.1, -2.5e-300, 1.0 / 3.0, 123456789.125}) {
      // std::to_string serves just to make key names, with six decimals: -2.5e-300 becomes
      // -0.000000 and a third becomes 0.333333. The four names differ, so no value overwrites
      // another.
      db.setValue("D", std::to_string(d).c_str(), d, 0);
    }
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has no
    // direct literal.
    db.setValue("I", "n", -2147483647 - 1, 0);
  }
  _IniDatabase again("upmiq.ini");
  for (double d : {0.1, -2.5e-300, 1.0 / 3.0, 123456789.125}) {
    // NAN compares unequal to everything, so falling back to the default can't pass by accident.
    EXPECT_EQ(again.getDoubleValue("D", std::to_string(d).c_str(), NAN), d);
  }
  EXPECT_EQ(again.getIntValue("I", "n", 0), -2147483647 - 1);
}

TEST_F(IniDatabaseTest, StoreReplacesTheFileWhole) {
  _IniDatabase db("upmiq.ini");
  db.setValue("S", "k", "old", 1);
  // The descriptor stays bound to the file that was opened. It still shows the old text after the
  // next store only if the store puts a new file under the name instead of overwriting this one.
  int reader = ::open("upmiq.ini", O_RDONLY);
  ASSERT_GE(reader, 0);
  db.setValue("S", "k", "new", 1);
  // The buffer is zeroed and the read leaves out its last byte, so the text is terminated for the
  // comparison.
  char buffer[64] = {};
  ASSERT_GT(::read(reader, buffer, sizeof buffer - 1), 0);
  ::close(reader);
  EXPECT_STREQ(buffer, "[S]\r\nk = old\r\n\r\n") << "a reader of the old file keeps it whole";
  EXPECT_EQ(TempWorkFolder::read("upmiq.ini"), "[S]\r\nk = new\r\n\r\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"upmiq.ini"}) << "no temporary file is left";
}

TEST_F(IniDatabaseTest, FileErrorsAreLoggedAndChangeNothingElse) {
  MessageManagerStart();
  {
    // The folder does not exist, so both loading and storing fail. The value is still kept in
    // memory and setValue still returns 1; the failure shows in the result of store, which is 1
    // here, and in the log.
    _IniDatabase db("missing/upmiq.ini");
    EXPECT_EQ(db.setValue("S", "k", "v", 1), 1);
    EXPECT_EQ(text(db.getValue("S", "k")), "v");
    EXPECT_EQ(db.store(), 1);
  }
  MessageManagerEnd();
  std::string log = TempWorkFolder::read("upmiq.log");
  for (std::string expected :
       {recordEnd(" General", "_IniDatabase::load() Loading missing/upmiq.ini"),
        recordEnd(" Error  ", "_IniDatabase::load() Read Database error missing/upmiq.ini"),
        recordEnd(" Error  ", "_IniDatabase::store() Data Base File Error missing/upmiq.ini")}) {
    EXPECT_NE(log.find(expected), std::string::npos) << expected << " in " << log;
  }
  // A failed store must not create the folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists("missing"));
}

TEST_F(IniDatabaseTest, TracesEveryKeyNameButNoValueWhenDevelopIsWanted) {
  // Key names are traced under the develop type. The options are a global, so they are put back
  // below before any check, or later tests would trace too.
  miqTraceOptions = MIQRecord::FLAVOR_TRACE | MIQRecord::TYPE_DEVELOP | MIQRecord::TO_FILE;
  MessageManagerStart();
  // The returned database is a temporary and is destroyed at the end of this statement, before the
  // manager ends.
  loaded("[S]\nk = v\nProxyPassword = s3cret\n");
  MessageManagerEnd();
  miqTraceOptions = MIQRecord::FLAVOR_TRACE;
  std::string trace = TempWorkFolder::read("upmiq.trc");
  EXPECT_NE(trace.find(recordEnd(" Develop", "_IniDatabase::load() key = 'k'")), std::string::npos)
      << trace;
  // ProxyPassword is the last key in the file, and its name record must also be the last one in
  // the trace, with no value record after it.
  EXPECT_TRUE(trace.ends_with(recordEnd(" Develop", "_IniDatabase::load() key = 'ProxyPassword'")))
      << trace;
  EXPECT_EQ(trace.find("s3cret"), std::string::npos) << "a value may be a secret";
}

TEST_F(IniDatabaseTest, ProcessWideDatabase) {
  // Until the object is created, the access functions report failure through 0 or null instead of
  // using the null pointer.
  EXPECT_EQ(pDB, nullptr);
  LiteString value("unchanged");
  EXPECT_EQ(GetValueString("S", "k", value), 0) << "no database yet";
  EXPECT_EQ(SetValue("S", "k", "v"), 0);
  EXPECT_EQ(GetKeys("S"), nullptr);
  TempWorkFolder::write("upmiq.ini", "[Server]\nPort = 8088\n");
  _IniDatabase* db = CreateDataBaseObject();
  ASSERT_NE(db, nullptr);
  // A second call hands back the existing object and does not load the file again into a new one.
  EXPECT_EQ(CreateDataBaseObject(), db);
  EXPECT_EQ(GetValueString("Server", "Port", value), 1);
  EXPECT_EQ(text(value), "8088");
  char four[4] = "abc", five[5] = {};
  // A buffer that is too small stays untouched and the result is the size needed: four characters
  // of 8088 plus the terminator make 5. A result of 0 means the value was copied.
  EXPECT_EQ(GetValue("Server", "Port", four, sizeof four), 5);
  EXPECT_STREQ(four, "abc");
  EXPECT_EQ(GetValue("Server", "Port", five, 0), 5);
  EXPECT_EQ(GetValue("Server", "Port", five, sizeof five), 0);
  EXPECT_STREQ(five, "8088");
  EXPECT_EQ(SetValue("Server", "Host", "localhost"), 1);
  EXPECT_EQ(TempWorkFolder::read("upmiq.ini"),
            "[Server]\r\nHost = localhost\r\nPort = 8088\r\n\r\n")
      << "SetValue writes the file at once";
  EXPECT_NE(GetKeys("Server"), nullptr);
  EXPECT_EQ(GetKeys("Other"), nullptr);
  SetValue("Server", "Port", "9000");
  ReleaseDataBaseObject();
  EXPECT_EQ(pDB, nullptr);
  // The new object knows nothing of the released one, so 9000 can only come from the file.
  EXPECT_EQ(CreateDataBaseObject()->getIntValue("Server", "Port", 0), 9000);
}

TEST_F(IniDatabaseTest, ReleasingTwiceLogsAnError) {
  MessageManagerStart();
  CreateDataBaseObject();
  ReleaseDataBaseObject();
  // The first release has already cleared pDB, so this call finds nothing to delete and logs an
  // error instead.
  ReleaseDataBaseObject();
  MessageManagerEnd();
  EXPECT_TRUE(TempWorkFolder::read("upmiq.log")
                  .ends_with(recordEnd(" Error  ",
                                       "ReleaseDataBaseObject -- attempt to delete "
                                       "un-created database object.")));
  EXPECT_EQ(pDB, nullptr);
}

TEST_F(IniDatabaseTest, GuiPositions) {
  int x = -1, y = -1, w = -1, h = -1;
  TempWorkFolder::write("upmiq.ini", "[GUI]\nPosition = 10 20\n");
  // With Position present and Size missing the result is 1: x and y are filled in and w keeps its
  // old value. Once both keys exist, the result is 0.
  EXPECT_EQ(getGUIPositions(&x, &y, &w, &h), 1) << "creates the database itself";
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(w, -1);
  setGUIPositions(1, 2, 300, 400);
  EXPECT_EQ(text(pDB->getValue("GUI", "Size")), "300 400");
  EXPECT_EQ(getGUIPositions(&x, &y, &w, &h), 0);
  // 1 + 2 + 300 + 400 = 703.
  EXPECT_EQ(x + y + w + h, 703);
}

TEST_F(IniDatabaseTest, ThreadsShareTheDatabase) {
  CreateDataBaseObject();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      std::string key = "k" + std::to_string(t);
      for (int i = 0; i < 20; ++i) {
        // Threads share the section but not the key, so a thread must read back exactly what it
        // just wrote, while the others change the same section and store the same file.
        SetValue("S", key.c_str(), std::to_string(i).c_str());
        LiteString value;
        GetValueString("S", key.c_str(), value);
        EXPECT_EQ(text(value), std::to_string(i));
      }
    });
  }
  // Releasing deletes the shared object, so the threads must have finished before that.
  for (std::thread& thread : threads) thread.join();
  ReleaseDataBaseObject();
  _IniDatabase again("upmiq.ini");
  for (int t = 0; t < 4; ++t) {
    // The loop's last value is 19; a smaller number, or -1, would mean that a later store lost
    // another thread's update.
    EXPECT_EQ(again.getIntValue("S", ("k" + std::to_string(t)).c_str(), -1), 19);
  }
}

}  // namespace
