// jvreccomp: compiles one resource record at build time.
//   jvreccomp <record text> <output file>
// A fault is reported as "<record text>:<line>: <message>" and no output is written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "AtomicFile.h"
#include "RecordCompiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: jvreccomp <record text> <output file>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "jvreccomp: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    const std::string bytes = reccomp::compileRecord(text.str());
    if (!jv::WriteFileAtomically(argv[2], bytes)) {
      std::fprintf(stderr, "jvreccomp: cannot write %s: %s\n", argv[2], std::strerror(errno));
      return 1;
    }
  } catch (const reccomp::RecordError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], e.line(), e.what());
    return 1;
  }
  return 0;
}
