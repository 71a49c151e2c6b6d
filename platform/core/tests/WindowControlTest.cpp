// The window control without an X server: the choice of the null control, its one line in
// the log, the record of hidden windows that survives a crash, and the reading of a window's
// pictures from its property.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "HiddenWindowRecord.h"
#include "ScratchDir.h"
#include "WindowControl.h"
#include "WindowIcon.h"

namespace jv {
namespace {

// The variables that differ from the reachable X11 session the test sets up first. An empty value
// stands for an absent one.
struct OffX11Case {
  const char* name;
  std::vector<std::pair<const char*, const char*>> environment;
};

// Keeps the list of variables out of the test output; GoogleTest finds it through the type's
// namespace.
void PrintTo(const OffX11Case& c, std::ostream* out) {
  *out << c.name;
}

class WindowControlOffX11Test : public testing::TestWithParam<OffX11Case> {};

TEST_P(WindowControlOffX11Test, GivesTheNullControl) {
  // Start from an X11 session that would be reachable, then take it away as the case says.
  std::vector<std::unique_ptr<test::ScopedEnv>> environment;
  for (auto [name, value] :
       std::vector<std::pair<const char*, const char*>>{{"DISPLAY", ":0"},
                                                        {"QT_QPA_PLATFORM", ""},
                                                        {"WAYLAND_DISPLAY", ""},
                                                        {"XDG_SESSION_TYPE", "x11"}}) {
    // Held by pointer, so that growing the vector moves the pointers and not the ScopedEnv
    // objects.
    environment.push_back(std::make_unique<test::ScopedEnv>(name, value));
  }
  // Applied second, so that a case overrides the starting value of the same variable.
  for (auto [name, value] : GetParam().environment) {
    environment.push_back(std::make_unique<test::ScopedEnv>(name, value));
  }
  std::unique_ptr<WindowControl> control = WindowControl::create();
  // The null control is a real object, not a null pointer: callers may use it without a check, and
  // its calls report failure or give an empty list.
  EXPECT_FALSE(control->available());
  EXPECT_TRUE(control->clientWindows().empty());
  EXPECT_FALSE(control->hide(0x400001));
  EXPECT_FALSE(control->grabKeys({{'a', kControl}}));
}

// Each case changes one variable, so each is enough by itself to give the null control. In the
// Wayland cases DISPLAY is still ":0", which shows that a display name alone does not select X11.
INSTANTIATE_TEST_SUITE_P(
    Sessions, WindowControlOffX11Test,
    testing::Values(OffX11Case{"NoDisplay", {{"DISPLAY", ""}}},
                    OffX11Case{"QtOffscreen", {{"QT_QPA_PLATFORM", "offscreen"}}},
                    OffX11Case{"QtOnWayland", {{"QT_QPA_PLATFORM", "wayland"}}},
                    OffX11Case{"WaylandDisplay", {{"WAYLAND_DISPLAY", "wayland-0"}}},
                    OffX11Case{"WaylandSession", {{"XDG_SESSION_TYPE", "wayland"}}},
                    OffX11Case{"UnreachableDisplay", {{"DISPLAY", ":4095"}}}),
    [](const testing::TestParamInfo<OffX11Case>& info) { return info.param.name; });

TEST(WindowControlLogTest, TheNullControlSaysSoOnceInTheLog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing said yet
  // The pattern is anchored at both ends of the child's whole error output, so a second line from
  // the second create() would fail the test. The part after the reason is left open.
  EXPECT_EXIT(
      {
        setenv("DISPLAY", "", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        WindowControl::create();
        WindowControl::create();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^joyvale: no X11 window control \\(no DISPLAY\\)[^\n]*\n$");
}

// Each test has its own directory and begins without a record file.
class HiddenWindowRecordTest : public testing::Test {
 protected:
  std::filesystem::path file() const { return dir_.path() / "hidden-windows"; }
  test::ScratchDir dir_;
};

// The order is that of the first add: the refused second add of 0x500003 does not move it, and
// taking out 0x400001 closes the gap.
TEST_F(HiddenWindowRecordTest, KeepsHidingOrderAndEachWindowOnce) {
  HiddenWindowRecord record(file(), ":3");
  EXPECT_TRUE(record.add(0x500003));
  EXPECT_TRUE(record.add(0x400001));
  EXPECT_FALSE(record.add(0x500003));
  EXPECT_TRUE(record.add(0x600002));
  EXPECT_TRUE(record.remove(0x400001));
  EXPECT_FALSE(record.remove(0x400001));
  EXPECT_EQ(record.windows(), (std::vector<WindowId>{0x500003, 0x600002}));
  // Hands the windows over and empties the record, in memory and on disk alike.
  EXPECT_EQ(record.takeAll(), (std::vector<WindowId>{0x500003, 0x600002}));
  EXPECT_TRUE(record.windows().empty());
  EXPECT_FALSE(std::filesystem::exists(file())) << "an empty record leaves no file";
}

// The first record is destroyed with windows still in it, and its file must stay behind for the
// next run. Nothing is flushed by an explicit call; each add has to reach the disk by itself.
TEST_F(HiddenWindowRecordTest, ALaterRunOnTheSameDisplayTakesTheRecordOver) {
  {
    HiddenWindowRecord crashed(file(), ":3");
    crashed.add(0x500003);
    crashed.add(0x400001);
  }
  EXPECT_EQ(test::readText(file().string()), "display :3\n0x500003\n0x400001\n");
  // A record for another display sees none of these windows and must leave the file as it is,
  // because the next lines still read both from it.
  EXPECT_TRUE(HiddenWindowRecord(file(), ":4").windows().empty());
  HiddenWindowRecord next(file(), ":3");
  EXPECT_EQ(next.windows(), (std::vector<WindowId>{0x500003, 0x400001}));
}

// Skipped are the text that is no number, the zero, the value that needs 33 bits, the blank line
// and the repeated window. The good line after them still counts, so damage does not end the
// reading.
TEST_F(HiddenWindowRecordTest, DamagedLinesAreSkipped) {
  test::writeText(file().string(),
                  "display :3\n0x500003\nnonsense\n0x0\n0x1ffffffff\n\n0x500003\n0x7\n");
  EXPECT_EQ(HiddenWindowRecord(file(), ":3").windows(), (std::vector<WindowId>{0x500003, 0x7}));
  // Without the display line it cannot be told whose windows these are, so none is taken.
  test::writeText(file().string(), "0x500003\n");
  EXPECT_TRUE(HiddenWindowRecord(file(), ":3").windows().empty());
}

// An _NET_WM_ICON property: each picture its width, its height and its pixels, each pixel
// here the picture's width, so that a test sees which one was taken.
std::vector<uint32_t> IconProperty(const std::vector<std::pair<uint32_t, uint32_t>>& sizes) {
  std::vector<uint32_t> words;
  for (const auto& [width, height] : sizes) {
    words.insert(words.end(), {width, height});
    // Widened before multiplying, so that the count is not computed in 32 bits. A 16 by 16 picture
    // adds 2 + 256 words.
    words.insert(words.end(), size_t(width) * height, width);
  }
  return words;
}

// Only the width is compared with the wanted size. For 20, both 48 and 32 are wide enough and 32
// wins, though its height is just 24; for 64 none is, so 48 is taken. A fault ends the list but
// keeps the pictures before it: with the 32 wide one cut short, size 20 gives 48.
TEST(WindowIconTest, TheSmallestWideEnoughElseTheWidestAndNothingPastAFault) {
  const std::vector<uint32_t> three = IconProperty({{16, 16}, {48, 48}, {32, 24}});
  std::vector<uint32_t> cut = three;
  cut.resize(cut.size() - 1);  // the last picture lacks a pixel
  std::vector<uint32_t> huge = IconProperty({{16, 16}});
  // This picture has all its 2000 pixels, so nothing but its width can rule it out.
  huge.insert(huge.end(), {2000, 1});
  huge.resize(huge.size() + 2000, 7);
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
    int size;
    int width, height;
  } cases[] = {
      {"wide enough, smallest", three, 20, 32, 24},
      {"exactly the size", three, 48, 48, 48},
      {"none wide enough: the widest", three, 64, 48, 48},
      {"smaller than all", three, 8, 16, 16},
      {"a picture cut short ends the list", cut, 20, 48, 48},
      {"a picture wider than 1024 ends the list", huge, 64, 16, 16},
      {"no pixels ends the list", IconProperty({{0, 5}, {16, 16}}), 16, 0, 0},
      {"an empty property", {}, 32, 0, 0},
      {"a head without its height", {16}, 32, 0, 0},
  };
  for (const Case& c : cases) {
    const WindowIcon icon = PickWindowIcon(c.words.data(), c.words.size(), c.size);
    EXPECT_EQ(icon.width, c.width) << c.name;
    EXPECT_EQ(icon.height, c.height) << c.name;
    EXPECT_EQ(icon.pixels.size(), size_t(c.width) * c.height) << c.name;
    if (!icon.empty()) {
      // IconProperty fills each picture with its own width, so the first pixel shows that the
      // pixels belong to the size reported.
      EXPECT_EQ(icon.pixels.front(), uint32_t(c.width)) << c.name;
    }
  }
}

}  // namespace
}  // namespace jv
