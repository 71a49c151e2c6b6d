// Runs the conversion of the earlier program folder given as the argument, answering nothing,
// for the tests that kill it part way.
#include <cstdio>

#include "AppsAndKidsConverter.h"

namespace {
class SilentView : public jv::maint::ConversionView {
  void SetWaitText(const std::string&) override {}
  void SetInfoText(const std::string&) override {}
  void SetProgressRange(int) override {}
  void StepProgress() override {}
  void Tell(const std::string&, const std::string&) override {}
  bool Ask(const std::string&, const std::string&) override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  SilentView view;
  try {
    jv::maint::AppsAndKidsConverter(view).ConvertAppsAndKids(argv[1]);
  } catch (const jv::maint::ConversionError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
