// The nesting of set-ups and unhooks: which mode is in force, and when the watch starts and
// ends.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppletSecurityHook.h"
#include "NullWindowControl.h"

namespace jv {
namespace {

// One step: set up with a mode, or unhook (no mode); then the level and mode expected.
struct Step {
  std::optional<int> setMode;
  int level;
  int mode;
};

struct NestingCase {
  const char* name;
  std::vector<Step> steps;
  int controlsMade;  // first set-ups that started a watch
};

void PrintTo(const NestingCase& c, std::ostream* out) {
  *out << c.name;
}

class AppletSecurityHookNestingTest : public testing::TestWithParam<NestingCase> {};

TEST_P(AppletSecurityHookNestingTest, KeepsTheModeOfEachLevel) {
  int made = 0;
  std::weak_ptr<WindowControl> last;
  AppletSecurityHook hook([&] {
    ++made;
    auto control = std::make_shared<NullWindowControl>("test");
    last = control;
    return control;
  });
  int index = 0;
  for (const Step& step : GetParam().steps) {
    if (step.setMode) {
      hook.set(*step.setMode, AppletNotifyWindow{});
    } else {
      hook.unhook();
    }
    EXPECT_EQ(hook.level(), step.level) << "after step " << index;
    EXPECT_EQ(hook.mode(), step.mode) << "after step " << index;
    ++index;
  }
  EXPECT_EQ(made, GetParam().controlsMade);
  if (hook.level() == 0) {
    EXPECT_TRUE(last.expired()) << "the watch outlived the last unhook";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppletSecurityHookNestingTest,
    testing::Values(
        // Three set-ups with modes 1, 0, 0 and two unhooks leave mode 1 in force.
        NestingCase{"OneZeroZeroThenTwoUnhooks",
                    {{1, 1, 1}, {0, 2, 0}, {0, 3, 0}, {{}, 2, 0}, {{}, 1, 1}},
                    1},
        // Only the second level saves; deeper levels overwrite.
        NestingCase{"DeeperLevelsDoNotSave",
                    {{2, 1, 2}, {3, 2, 3}, {4, 3, 4}, {{}, 2, 4}, {{}, 1, 2}, {{}, 0, 2}},
                    1},
        // An unhook below zero stays at zero, and the next set-up starts a watch again.
        NestingCase{"UnhookBelowZero", {{{}, 0, 0}, {{}, 0, 0}, {1, 1, 1}, {{}, 0, 1}}, 1},
        NestingCase{"WatchAgainAfterTheLastUnhook", {{1, 1, 1}, {{}, 0, 1}, {0, 1, 0}}, 2}),
    [](const testing::TestParamInfo<NestingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace jv
