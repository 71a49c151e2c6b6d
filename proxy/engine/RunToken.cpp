/*
 * Draws the run's token from the kernel's random source, keeps it in memory under tokenMutex and
 * writes a copy to a file. IsRunToken compares with the copy in memory, so a failed file write
 * does not affect it.
 */
#include "RunToken.h"

#include <sys/random.h>

#include <filesystem>
#include <mutex>

#include "AtomicFile.h"
#include "DataRoot.h"
#include "MIQGlobals.h"
#include "MIQRecord.h"
#include "MessageManager.h"

namespace {

constexpr size_t kTokenBytes = 16;

std::mutex tokenMutex;
std::string token;

std::string randomHex() {
  unsigned char bytes[kTokenBytes];
  size_t have = 0;
  while (have < kTokenBytes) {
    // getrandom may give fewer bytes than asked or be interrupted, so the loop goes on until all
    // 16 are there; they make 32 hex digits.
    ssize_t got = getrandom(bytes + have, kTokenBytes - have, 0);
    if (got > 0) have += static_cast<size_t>(got);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

}  // namespace

void NewRunToken() {
  std::string fresh = randomHex();
  {
    std::lock_guard<std::mutex> guard(tokenMutex);
    token = fresh;
  }
  std::filesystem::path file = jv::runFolder() / "miq.token";
  std::error_code ignored;
  // A new file, so that it gets the owner-only mode whatever the old one had.
  std::filesystem::remove(file, ignored);
  if (!jv::WriteFileAtomically(file, fresh + "\n", 0600) &&
      (miqLogOptions & MIQRecord::TYPE_ERROR)) {
    MessageManagerAdd(MIQRecord("NewRunToken() could not write %s", file.c_str())
                          .setType(miqLogOptions, MIQRecord::TYPE_ERROR, 0));
  }
}

std::string RunToken() {
  std::lock_guard<std::mutex> guard(tokenMutex);
  return token;
}

bool IsRunToken(const char* text) {
  std::string expected = RunToken();
  // Before the first NewRunToken the token is empty, and without this test an empty text would
  // match it.
  if (!text || expected.empty()) return false;
  size_t length = std::char_traits<char>::length(text);
  if (length != expected.size()) return false;
  // Every differing bit is collected instead of leaving at the first mismatch, so the time taken
  // does not tell how many leading characters were right.
  unsigned char difference = 0;
  for (size_t i = 0; i < length; ++i) {
    difference |= static_cast<unsigned char>(text[i] ^ expected[i]);
  }
  return difference == 0;
}
