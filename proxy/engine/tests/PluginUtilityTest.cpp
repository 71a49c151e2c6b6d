/*
 * Exercises the helper functions offered to plug-ins: response heads, form data, ini files,
 * settings, image maps and MIME heads. The tests follow one pattern: create a handle, pass it to
 * each call together with a status record, then destroy it. Some calls clear that record, so
 * certain tests fill it with a non-zero value first to see it reset. Texts and lists returned by
 * the functions belong to the caller, and the two helpers at the top copy and release them in one
 * step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CGIFormFunctions.h"
#include "HTTPHeaderFunctions.h"
#include "IMapFunctions.h"
#include "IniDatabaseFunctions.h"
#include "IniFileFunctions.h"
#include "MIQStringFunctions.h"
#include "ParseMimeFunctions.h"
#include "TempWorkFolder.h"

namespace {

// Copies the text before releasing it, and the tests then pass the same _miqstring to further
// calls. A null text shows up as "(null)" instead of crashing the std::string.
std::string taken(_miqstring& s) {
  std::string text = s.text ? s.text : "(null)";
  MIQ_releaseString(&s);
  return text;
}

// Frees the strings and then the list structure itself, so it is meant for lists returned by
// pointer. A list declared as a local variable needs MIQ_freeStringList alone.
std::string takenList(_miqstringlist* list) {
  if (!list) return "(null)";
  std::string joined;
  for (int i = 0; i < list->count; ++i) joined += std::string(i ? "," : "") + list->strings[i];
  MIQ_freeStringList(list);
  std::free(list);
  return joined;
}

}  // namespace

TEST(PluginUtilityTest, HeadBuilderGivesItsHeadAndIgnoresTheSetters) {
  _miqexception status{7, 0};
  _httpheader* head = HTTPHeader_CreateWithLength(&status, const_cast<char*>("Srv"), 42,
                                                  const_cast<char*>("text/html"), 1);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(status.status, 0);
  _miqstring text{nullptr, 0};
  EXPECT_EQ(HTTPHeader_getHeaderString(&status, head, &text), 0);
  std::string built = taken(text);
  EXPECT_NE(built.find("Content-length: 42\r\n"), std::string::npos) << built;
  EXPECT_NE(built.find("Server: Srv\r\n"), std::string::npos);
  // The length leaves out the terminating zero, whereas getHeader with a buffer that is too small
  // returns the size needed with it, hence the + 1 below.
  EXPECT_EQ(HTTPHeader_length(&status, head), static_cast<int>(built.size()));
  char small[4];
  EXPECT_EQ(HTTPHeader_getHeader(&status, head, small, sizeof small),
            static_cast<int>(built.size()) + 1);

  // The setters have no effect of their own: the head stays, the status is cleared.
  status.status = 9;
  HTTPHeader_setResponseCode(&status, head, 404);
  EXPECT_EQ(status.status, 0);
  status.status = 9;
  HTTPHeader_remove(&status, head, const_cast<char*>("Server"));
  EXPECT_EQ(status.status, 0);
  HTTPHeader_setServer(&status, head, const_cast<char*>("Other"));
  HTTPHeader_setContentLength(&status, head, 1);
  EXPECT_EQ(HTTPHeader_getHeaderString(&status, head, &text), 0);
  EXPECT_EQ(taken(text), built);

  // Starts the head afresh. No length is passed here, so the Content-length line of the first head
  // must be gone.
  HTTPHeader_Initialize(&status, head, const_cast<char*>("S2"), const_cast<char*>("image/gif"), 0);
  EXPECT_EQ(HTTPHeader_getHeaderString(&status, head, &text), 0);
  std::string second = taken(text);
  EXPECT_EQ(second.find("Content-length"), std::string::npos);
  EXPECT_NE(second.find("image/gif"), std::string::npos);
  HTTPHeader_Destroy(&status, head);
}

TEST(PluginUtilityTest, FormsDecodeTheirItems) {
  _miqexception status{};
  _cgiform* form = CGIForm_Create(&status, const_cast<char*>("a=1&b=x+y%21"));
  EXPECT_EQ(CGIForm_getNumInterpreted(&status, form), 2);
  // Keys ignore case, so "B" finds b. In "x+y%21" the plus becomes a space and %21 an exclamation
  // mark, giving "x y!".
  EXPECT_STREQ(CGIForm_getInterpretedKey(&status, form, const_cast<char*>("B")), "x y!");
  // By index the whole item comes back, key included. With two items, index 2 is past the end and
  // gives null.
  EXPECT_STREQ(CGIForm_getInterpretedIndex(&status, form, 0), "a=1");
  EXPECT_EQ(CGIForm_getInterpretedIndex(&status, form, 2), nullptr);
  EXPECT_STREQ(CGIForm_getRaw(&status, form), "a=1&b=x+y%21");
  // Loading replaces the earlier items and drops a leading question mark, so one item is left.
  EXPECT_STREQ(CGIForm_loadRaw(&status, form, const_cast<char*>("?c=3")), "c=3");
  EXPECT_EQ(CGIForm_getNumInterpreted(&status, form), 1);
  CGIForm_InitializeEmpty(&status, form);
  EXPECT_EQ(CGIForm_getRaw(&status, form), nullptr);
  CGIForm_Destroy(&status, form);
}

TEST(PluginUtilityTest, IniFilesListSectionsAndKeys) {
  TempWorkFolder folder;
  _miqexception status{};
  _inidatabase* db = IniDatabase_Create(&status, "plugin.ini");
  ASSERT_NE(db, nullptr);
  for (int i = 0; i < 250; ++i) {
    // Names run from S1000 to S1249, all of the same width, so that their order as text is also
    // their order as numbers.
    std::string section = "S" + std::to_string(1000 + i);
    IniDatabase_setValueWithoutSave(&status, db, section.c_str(), "k", "v");
  }
  IniDatabase_setValueWithoutSave(&status, db, "S1000", "second", "2");
  _miqstringlist* sections = IniDatabase_getSections(&status, db);
  ASSERT_NE(sections, nullptr);
  EXPECT_EQ(sections->count, 250);
  EXPECT_STREQ(sections->strings[0], "S1000");
  EXPECT_STREQ(sections->strings[249], "S1249");
  takenList(sections);

  // Deliberately not null, and never dereferenced: it shows that a failed lookup sets the pointer
  // to null and doesn't just leave it alone.
  _IniDatabaseSection* section = reinterpret_cast<_IniDatabaseSection*>(1);
  EXPECT_EQ(IniDatabase_getSection(&status, &section, db, "absent"), -1);
  EXPECT_EQ(section, nullptr);
  EXPECT_EQ(IniDatabase_getKeys(&status, db, "absent"), nullptr);
  EXPECT_EQ(takenList(IniDatabase_getKeys(&status, db, "S1000")), "k,second");

  ASSERT_EQ(IniDatabase_getSection(&status, &section, db, "S1001"), 0);
  _inidatabasesection handle{section};
  // Changes the database through the section, without naming the database. The value read after
  // saving and reopening proves that it got there.
  IniDatabaseSection_setValue(&status, &handle, "k", "changed");
  char value[16];
  EXPECT_EQ(IniDatabaseSection_getValue(&status, &handle, "k", value, sizeof value), 0);
  EXPECT_STREQ(value, "changed");
  _miqstring name{nullptr, 0};
  IniDatabaseSection_getNameString(&status, &handle, &name);
  EXPECT_EQ(taken(name), "S1001");
  _inidatabasesection none{nullptr};
  EXPECT_EQ(IniDatabaseSection_getKeys(&status, &none), nullptr);

  EXPECT_EQ(IniDatabase_getNameString(&status, db, &name), 0);
  EXPECT_EQ(taken(name), "plugin.ini");
  EXPECT_EQ(IniDatabase_save(&status, db), 1);
  IniDatabase_Destroy(&status, db);

  // Opened anew after the first handle was destroyed, so the value must come from the saved file
  // and not from memory.
  _inidatabase* again = IniDatabase_Create(&status, "plugin.ini");
  _miqstring read{nullptr, 0};
  IniDatabase_getValueString(&status, again, "S1001", "k", &read);
  EXPECT_EQ(taken(read), "changed");
  IniDatabase_Destroy(&status, again);
}

TEST(PluginUtilityTest, ConfigurationReadsAndWritesTheFrameworkSettings) {
  TempWorkFolder folder;
  CreateDataBaseObject();
  EXPECT_EQ(Config_SetValue(const_cast<char*>("MIQ"), const_cast<char*>("Key"),
                            const_cast<char*>("value")),
            1);
  _miqexception status{5, 0};
  _miqstring out{nullptr, 0};
  EXPECT_EQ(
      Config_GetStringValue(&status, const_cast<char*>("MIQ"), const_cast<char*>("Key"), &out), 1);
  EXPECT_EQ(status.status, 0);
  EXPECT_EQ(taken(out), "value");
  char small[3];
  // "value" needs 6 bytes with its terminating zero. The buffer has 3, and the result is the size
  // needed, not the 1 that the string variant gives for success.
  EXPECT_EQ(
      Config_GetValue(const_cast<char*>("MIQ"), const_cast<char*>("Key"), small, sizeof small), 6);
  ReleaseDataBaseObject();
}

TEST(PluginUtilityTest, ImageMapsThroughHandles) {
  _miqexception status{};
  _imap* map = IMap_CreateOfSize(&status, 2);
  // A miss returns a handle whose object is null, not a null handle. It can be asked like a
  // region, contains nothing, and must still be destroyed.
  _imapregion* outside = IMap_find(&status, map, 1, 1);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside->object, nullptr);
  EXPECT_EQ(IMapRegion_inside(&status, outside, 1, 1), 0);
  IMapRegion_Destroy(&status, outside);
  EXPECT_EQ(IMap_pRegion(&status, map, 0), nullptr);
  EXPECT_EQ(IMap_pRegion(&status, map, 5), nullptr);
  IMap_setDefaultURL(&status, map, const_cast<char*>("http://h/default"));
  // The point is taken from the text after the question mark. No region was added to the map, so
  // the default URL answers.
  EXPECT_STREQ(IMap_findURL(&status, map, const_cast<char*>("http://h/m?3,4")), "http://h/default");

  _imapregion* rectangle = IMapRectangle_CreateEmpty(&status);
  EXPECT_EQ(IMapRegion_inside(&status, rectangle, 1, 1), 0);
  // The corners are given in reverse, 10,10 before 0,0, and the point 1,1 must still count as
  // inside.
  IMapRectangle_set(&status, rectangle, 10, 10, 0, 0);
  EXPECT_EQ(IMapRegion_inside(&status, rectangle, 1, 1), 1);
  IMapRegion_setURL(&status, rectangle, const_cast<char*>("http://h/r"));
  EXPECT_STREQ(IMapRegion_url(&status, rectangle), "http://h/r");
  // A setter of another shape leaves the region as it is.
  IMapCircle_set(&status, rectangle, 100, 100, 1);
  EXPECT_EQ(IMapRegion_inside(&status, rectangle, 1, 1), 1);
  IMapRectangle_Destroy(&status, rectangle);

  // Corners 0,0, 10,0 and 0,10: a point is inside while x + y stays below 10, so 2,2 is in and
  // 9,9, with a sum of 18, is out.
  const int xs[] = {0, 10, 0};
  const int ys[] = {0, 0, 10};
  _imapregion* triangle = IMapPolygon_Create(&status, const_cast<char*>("t"), xs, ys, 3);
  EXPECT_EQ(IMapRegion_inside(&status, triangle, 2, 2), 1);
  EXPECT_EQ(IMapRegion_inside(&status, triangle, 9, 9), 0);
  // Drops the shape but keeps the handle, which is then filled again as a circle and destroyed as
  // one.
  IMapPolygon_UnInitialize(&status, triangle);
  EXPECT_EQ(triangle->object, nullptr);
  IMapCircle_InitializeWithValues(&status, triangle, const_cast<char*>("c"), 0, 0, 5);
  // 3,4 lies exactly on the rim, since 9 + 16 = 25 is the square of the radius 5, and the rim
  // counts as inside.
  EXPECT_EQ(IMapRegion_inside(&status, triangle, 3, 4), 1);
  IMapCircle_Destroy(&status, triangle);
  IMap_Destroy(&status, map);
}

TEST(PluginUtilityTest, MimeHeadsThroughHandles) {
  _miqexception status{};
  _parsemime* mime = ParseMime_Create(
      &status,
      "GET / HTTP/1.0\r\nAccept: text/html\r\nHost: Example.org\r\nAccept: image/gif\r\n\r\n");
  _miqstringlist all{};
  // The values come back last first: image/gif is the second Accept line of the head.
  EXPECT_EQ(ParseMime_getAllByKey(&status, mime, const_cast<char*>("Accept"), &all, 0), 2);
  ASSERT_EQ(all.count, 2);
  EXPECT_STREQ(all.strings[0], "image/gif");
  EXPECT_STREQ(all.strings[1], "text/html");
  // The list is a local variable, so its strings are freed but not the structure, which the next
  // call fills again.
  MIQ_freeStringList(&all);
  EXPECT_EQ(ParseMime_getAllByKey(&status, mime, const_cast<char*>("Cookie"), &all, 0), 0);
  EXPECT_EQ(all.strings, nullptr);

  char host[32];
  EXPECT_EQ(ParseMime_getHost(&status, mime, host, sizeof host, 1), 0);
  // The host is returned in lower case, although the head has "Example.org".
  EXPECT_STREQ(host, "example.org");
  ParseMime_putByKey(&status, mime, const_cast<char*>("Host"), const_cast<char*>("other"));
  _miqstring raw{nullptr, 0};
  ParseMime_getRawMimeString(&status, mime, &raw);
  EXPECT_NE(taken(raw).find("Host: other\r\n"), std::string::npos);
  ParseMime_Destroy(&status, mime);
}
