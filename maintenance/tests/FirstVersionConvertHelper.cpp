// Runs the first-version converter with the new installation's folder given as the argument,
// choosing to start the desk by hand and to add the first version's children and programs,
// for the tests that kill it part way.
#include "FirstVersionFixture.h"
#include "FirstVersionFlow.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  jv::maint::test::ScriptedDialogs dialogs;
  jv::maint::RunFirstVersionConverter(argv[1], dialogs);
  return dialogs.conversions == 1 && dialogs.converted ? 0 : 1;
}
