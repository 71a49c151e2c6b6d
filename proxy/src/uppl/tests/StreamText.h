// Reading a data buffer in tests: everything the reader gets until its end.
#pragma once

#include <string>

#include "DataBufferStatus.h"
#include "_DataBufferRead.h"

inline std::string ReadToEnd(_DataBufferRead& reader) {
  std::string text;
  char piece[4096];
  int got = 0;
  while (reader.readData(piece, sizeof piece, got, 0) == DataBufferStatus::OK) {
    text.append(piece, static_cast<size_t>(got));
  }
  return text;
}
