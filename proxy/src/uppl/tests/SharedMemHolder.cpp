// Test helper: makes the shared block named by argv[1] and writes argv[2] into it, says
// "ready", then holds it until its standard input closes (or, with argv[3] "exit", ends at
// once, leaving the block behind as a crashed owner would).
#include <cstring>
#include <iostream>
#include <limits>
#include <string>

#include "SysSharedMem.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  auto* block = static_cast<char*>(SysCreateSharedMem(argv[1], 64));
  if (!block) return 1;
  std::strncpy(block, argv[2], 63);
  std::cout << "ready" << std::endl;
  if (argc > 3 && std::string(argv[3]) == "exit") return 0;
  std::cin.ignore(std::numeric_limits<std::streamsize>::max());
  return 0;
}
