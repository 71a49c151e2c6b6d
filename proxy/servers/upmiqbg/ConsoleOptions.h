// The console server's command line. Switches change the log and trace masks at once; a
// registration command ("-c…") runs as soon as it is reached and ends the program.
#pragma once

#include <ostream>

struct ConsoleOptions {
  // Listen port; 0 takes the configured one.
  long port = 0;
  // Start-up flags: bit 0 allows Java plug-ins.
  unsigned long flags = 1;
  // Answer the one request of "input.file" into "output.file" instead of serving.
  bool singleRequest = false;
  // An argument was not understood: the usage text is printed and the program fails.
  bool wrong = false;
  // A registration command ran; `commandFailed` tells how it went.
  bool commandRan = false;
  bool commandFailed = false;

  // Scans the arguments left to right; `out` receives the commands' output.
  static ConsoleOptions scan(int argc, char** argv, std::ostream& out);
  static void printUsage(std::ostream& out);
  // Gives a mask that wants records but names no destination the trace file.
  static void completeMasks();
};
