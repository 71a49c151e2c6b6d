// The environment a program was started with. A program that sets switches for itself in its
// own environment (Qt's, before its application object) keeps a copy first: every program it
// starts gets that copy, never the switches it set for itself.
#pragma once

#include <string>
#include <vector>

namespace jv {

class StartEnvironment {
 public:
  // Keeps the present environment while it lives; made first thing in main(), before any
  // thread and any change of the environment. One at a time.
  StartEnvironment();
  ~StartEnvironment();
  StartEnvironment(const StartEnvironment&) = delete;
  StartEnvironment& operator=(const StartEnvironment&) = delete;

  // What started programs get, in execve's form: the kept environment while one is kept,
  // else the present one. Safe in a child between fork and exec.
  static char* const* current();

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

}  // namespace jv
