/*
 * Checks which image map region a clicked point falls in, and how that choice turns into a target
 * URL. The regions live on the test's stack and the map's slots point at them, so they are
 * declared before the map. The last test sends a whole request through two buffer pairs to see the
 * rewritten request line next to an untouched body.
 */
#include <gtest/gtest.h>

#include <string>

#include "_DataBufferRead.h"
#include "_DataBufferWrite.h"
#include "_DocumentInfo.h"
#include "_IMap.h"
#include "_IMapRegion.h"

TEST(IMapTest, RegionsContainTheirPoints) {
  // The corners come in reverse order, yet the region spans x 0 to 10 and y 5 to 20, with both
  // corners inside.
  _IMapRectangle rectangle("r", 10, 20, 0, 5);
  // The radius is compared inclusively: 3,4 gives 9 + 16 = 25 and is inside, while 4,4 gives 32
  // and is outside.
  _IMapCircle circle("c", 0, 0, 5);
  const int xs[] = {0, 10, 10, 0};
  const int ys[] = {0, 0, 10, 10};
  _IMapPolygon square("p", xs, ys, 4);
  _IMapPolygon empty;
  struct Case {
    _IMapRegion* region;
    int x, y, inside;
  };
  const Case cases[] = {
      {&rectangle, 10, 20, 1}, {&rectangle, 0, 5, 1}, {&rectangle, 11, 20, 0},
      {&rectangle, 5, 4, 0},   {&circle, 3, 4, 1},    {&circle, 4, 4, 0},
      {&circle, -5, 0, 1},     {&square, 5, 5, 1},    {&square, 15, 5, 0},
      {&square, 5, -1, 0},     {&empty, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.region->inside(c.x, c.y), c.inside) << c.region->url() << " " << c.x << "," << c.y;
  }
  EXPECT_EQ(empty.url(), nullptr);
}

TEST(IMapTest, LowerSlotWinsAndTheDefaultCatchesTheRest) {
  _IMapRectangle wide("http://h/wide.html", 0, 0, 100, 100);
  _IMapCircle small("http://h/small.html", 10, 10, 5);
  _IMap map(3);
  // Three slots are numbered 0 to 2; an index on either side yields null instead of a slot
  // address.
  EXPECT_EQ(map.pRegion(3), nullptr);
  EXPECT_EQ(map.pRegion(-1), nullptr);
  *map.pRegion(0) = &small;
  *map.pRegion(2) = &wide;
  // The point lies in both regions, so slot 0 decides. Slot 1 stays empty, and the search for
  // 50,50 has to pass over it to reach slot 2.
  EXPECT_EQ(map.find(10, 10), &small);
  EXPECT_EQ(map.find(50, 50), &wide);
  EXPECT_EQ(map.find(500, 50), nullptr);
  EXPECT_EQ(map.findURL(500, 50), nullptr);
  map.setDefaultURL("http://h/default.html");

  struct Case {
    const char* url;
    const char* target;
  };
  // Coordinates follow the second question mark in the a=1 case. A missing, incomplete,
  // non-numeric or too large number leads to the default URL.
  const Case cases[] = {
      {"http://h/map?12,10", "http://h/small.html"},
      {"http://h/map?a=1?50,60", "http://h/wide.html"},
      {"http://h/map", "http://h/default.html"},
      {"http://h/map?12", "http://h/default.html"},
      {"http://h/map?x,y", "http://h/default.html"},
      {"http://h/map?99999999999,1", "http://h/default.html"},
      {"http://h/map?1,99999999999", "http://h/default.html"},
  };
  for (const Case& c : cases) EXPECT_STREQ(map.findURL(c.url), c.target) << c.url;
}

namespace {

// Runs the map's request editor over a request and returns the request line and body passed on.
std::string filtered(_IMap& map, const std::string& head, const std::string& body) {
  _DataBufferRead* in = nullptr;
  // The writer's constructor stores the matching reader in the pointer it is given, so in is set
  // from here on.
  _DataBufferWrite request(&in, 8100);
  request.docInfo()->setRequest(head.c_str());
  request.setReady();
  request.write(body.data(), static_cast<int>(body.size()));
  request.allDataWritten();
  _DataBufferRead* out = nullptr;
  auto* edited = new _DataBufferWrite(&out, 8100);
  edited->setReady();
  map.filterRequest(in, edited);
  // The writer goes first; the reader outlives it and still delivers the data, and is deleted
  // separately below.
  delete edited;
  std::string got(100, '\0');
  int n = 0;
  out->readData(got.data(), 100, n, 0);
  got.resize(static_cast<size_t>(n));
  std::string result = std::string(out->docInfo(0)->request()) + "|" + got;
  delete out;
  delete in;
  return result;
}

}  // namespace

TEST(IMapTest, FilterRequestRewritesTheClickedURL) {
  _IMapRectangle region("http://h/a.html", 10, 30, 20, 40);
  _IMap map(1);
  *map.pRegion(0) = &region;
  EXPECT_EQ(filtered(map, "GET http://h/map?12,34 HTTP/1.0\r\nHost: h\r\n\r\n", "body"),
            "GET http://h/a.html HTTP/1.0\r\nHost: h\r\n\r\n|body");
  // No region and no default: the request goes on as it was.
  EXPECT_EQ(filtered(map, "GET http://h/map?1,1 HTTP/1.0\r\n\r\n", ""),
            "GET http://h/map?1,1 HTTP/1.0\r\n\r\n|");
}
