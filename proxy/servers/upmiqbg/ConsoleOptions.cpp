/*
 * Turns the argument list into a ConsoleOptions value in one pass from left to right. The pass has
 * side effects: trace and log switches go into the process-wide masks miqTraceOptions and
 * miqLogOptions as they are met, and a registration command is carried out on the spot through
 * PluginRegistration. A bad argument sets a flag and the pass goes on, so the caller looks at
 * commandRan first and at wrong after it. completeMasks belongs after the scan, because it judges
 * the finished masks.
 */
#include "ConsoleOptions.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "PluginRegistration.h"

namespace {

struct Letter {
  char letter;
  long bits;
};

constexpr Letter kTraceLetters[] = {
    {'b', MIQRecord::TYPE_DEBUG},  {'c', MIQRecord::TO_STDOUT},    {'d', MIQRecord::TYPE_DEVELOP},
    {'e', MIQRecord::TYPE_ERROR},  {'f', MIQRecord::TO_FILE},      {'g', MIQRecord::TYPE_GENERAL},
    {'r', MIQRecord::TYPE_ERRORS}, {'s', MIQRecord::TYPE_SEVERE},  {'t', MIQRecord::TYPE_TIMINGS},
    {'v', MIQRecord::TYPE_ALL},    {'w', MIQRecord::TYPE_WARNING},
};
constexpr Letter kLogLetters[] = {{'c', MIQRecord::TO_STDOUT}, {'v', MIQRecord::TYPE_ALL}};

// A letter without an entry in the table is passed over without an error: "-tzb" adds just the
// debug bits. Bits are added and never cleared, so repeated switches add up.
template <size_t N>
void addSwitches(std::atomic<long>& mask, const char* letters, const Letter (&table)[N]) {
  for (const char* c = letters; *c; ++c) {
    for (const Letter& entry : table) {
      if (entry.letter == *c) mask |= entry.bits;
    }
  }
}

// A decimal port from 0 to 65535; false for anything else.
bool parsePort(const char* text, long& port) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // An empty text also leaves `end` on the terminator, so it needs its own test; `*end` catches
  // trailing characters as in "80x". A number too large for long comes back as LONG_MAX and fails
  // the range test.
  if (!*text || *end || value < 0 || value > 65535) return false;
  port = value;
  return true;
}

// Runs the registration command of "-c…": false when it is not one (usage wanted).
bool runCommand(const char* command, ConsoleOptions& options, std::ostream& out) {
  bool ok = true;
  // "rf" has to be tested before the plain 'r', which looks at one letter and would take
  // "rfplug.reg" for the default registration. "da" stands ahead of 'd' for the same reason.
  if (std::strncmp(command, "rf", 2) == 0) {
    if (!command[2]) {
      out << "Missing filename....\n";
      return false;
    }
    ok = PluginRegistration::registerFile(command + 2, out);
  } else if (command[0] == 'r') {
    ok = PluginRegistration::registerDefault(out);
  } else if (std::strcmp(command, "da") == 0) {
    ok = PluginRegistration::deregisterAll(out);
  } else if (command[0] == 'd') {
    ok = PluginRegistration::deregisterDefault(out);
  } else if (command[0] == 'q') {
    ok = PluginRegistration::list(out);
  } else {
    return false;
  }
  options.commandRan = true;
  options.commandFailed = !ok;
  return true;
}

}  // namespace

ConsoleOptions ConsoleOptions::scan(int argc, char** argv, std::ostream& out) {
  ConsoleOptions options;
  for (int i = 1; i < argc && !options.commandRan; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-' || !arg[1]) {
      options.wrong = true;
      continue;
    }
    const char* value = arg + 2;
    switch (arg[1]) {
      case 'p':
        if (!parsePort(value, options.port)) options.wrong = true;
        break;
      case 't':
        if (!*value) options.wrong = true;
        addSwitches(miqTraceOptions, value, kTraceLetters);
        break;
      case 'l':
        if (!*value) options.wrong = true;
        addSwitches(miqLogOptions, value, kLogLetters);
        break;
      case 'd':
        miqLogOptions |= MIQRecord::TYPE_ALL;
        miqTraceOptions |= MIQRecord::TO_FILE | MIQRecord::TYPE_DEBUG;
        break;
      case 'j':
        if (!*value) options.wrong = true;
        // Only "-j0" changes the flags; "-j1" is accepted and leaves them as they were.
        if (std::strcmp(value, "0") == 0) options.flags = 0;
        break;
      case 's':
        options.singleRequest = true;
        break;
      case 'c':
        if (!runCommand(value, options, out)) {
          printUsage(out);
          // Counting the unknown command as one that ran and failed stops the loop and keeps the
          // caller from printing the usage text a second time.
          options.commandRan = true;
          options.commandFailed = true;
        }
        break;
      default:
        options.wrong = true;
    }
  }
  return options;
}

void ConsoleOptions::completeMasks() {
  for (std::atomic<long>* mask : {&miqTraceOptions, &miqLogOptions}) {
    // A zero mask stays zero, so tracing nobody asked for gains no destination. An empty mask
    // after "-tb" holds just a record type and gets TO_FILE added.
    if (*mask != 0 && (*mask & MIQRecord::TO_ALL) == 0) *mask |= MIQRecord::TO_FILE;
  }
}

void ConsoleOptions::printUsage(std::ostream& out) {
  out << "\nWeb Browser Proxy Server\n\n"
      << "Usage:\tupmiqbg [options]\n\n"
      << "options:\n"
      << "\t-crfFILENAME \tRegister a Plugin from the specified file \n"
      << "\t-cq \tQuery all Registered MIQ Plugins\n"
      << "\t-pPORT\tPort number for server, default = 8088\n"
      << "\t-tX\tAdd trace switches X (default is no tracing).\n"
      << "\t\tValid Switches: General, Warning, Error, Severe,\n"
      << "\t\t                eRrors (W, E, S), Develop, deBug (G, R, D),\n"
      << "\t\t                Timings, Verbose (all), to Console, to File.\n"
      << "\t-lX\tAdd log switches X (default is General and eRrors to File).\n"
      << "\t\tValid Switches: Verbose (all), to Console\n"
      << "\t-d\tSet debug logging/tracing options (same as -tb -tf -lv)\n"
      << "\t-j0\tDisable Java support, only supported on Java 1.1 platforms\n"
      << "\n\t-?, -h\tThis help screen\n"
      << "\nUse Ctrl-C to end the program with clean-up\n\n";
  out.flush();
}
