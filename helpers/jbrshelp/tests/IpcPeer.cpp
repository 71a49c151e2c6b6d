// A client of an IPC channel in a process of its own, driven line by line on its standard
// input through the library's exports; it prints one line for each command.
//
//   jbrshelp_ipc_peer [--as-nobody]
//
//   start <name>                                -> the startup result
//   request <code> <hex data|-> <length> <time-out ms|inf>
//                                               -> "<result> <length> <hex reply>"
//     sends the first <length> bytes of the data (zeros after it), in a buffer of that length
//   max                                         -> the block size
//   shutdown                                    -> "done"
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "jbrshelp.h"

namespace {

constexpr uid_t kNobody = 65534;

std::string toHex(const std::vector<unsigned char>& bytes, size_t count) {
  std::string text;
  char digits[3];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    text += digits;
  }
  return text.empty() ? "-" : text;
}

std::vector<unsigned char> fromHex(const std::string& text) {
  std::vector<unsigned char> bytes;
  if (text == "-") return bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--as-nobody") == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      return 100;
    }
  }
  IpcHandle client = nullptr;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "start") {
      std::string name;
      words >> name;
      std::cout << IpcClientStartup(name.c_str(), &client) << std::endl;
    } else if (command == "request") {
      int code = 0;
      std::string data, timeout;
      uint32_t length = 0;
      words >> code >> data >> length >> timeout;
      std::vector<unsigned char> buffer = fromHex(data);
      buffer.resize(std::max<size_t>(length, 1));
      uint32_t wait = timeout == "inf" ? IPC_INFINITE : std::stoul(timeout);
      int result = IpcClientRequest(client, code, buffer.data(), &length, wait);
      std::cout << result << ' ' << length << ' ' << toHex(buffer, result == 1 ? length : 0)
                << std::endl;
    } else if (command == "max") {
      std::cout << IpcClientGetMaxBlockSize(client) << std::endl;
    } else if (command == "shutdown") {
      IpcClientShutdown(client);
      client = nullptr;
      std::cout << "done" << std::endl;
    }
  }
  return 0;
}
