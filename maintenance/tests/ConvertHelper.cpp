// Runs the conversion of the earlier program folder given as the argument, answering every
// question with Yes, for the tests that kill it part way.
#include <cstdio>

#include "AppsAndKidsConverter.h"
#include "ConversionFixture.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  jv::maint::test::RecordingView view;
  try {
    jv::maint::AppsAndKidsConverter(view).ConvertAppsAndKids(argv[1]);
  } catch (const jv::maint::ConversionError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
