// EditorOutput: the stream an editor writes (Writer is _DataBufferWrite, or a writer to the
// browser). It ends the way the editor's input ended: an editor that read its input up to a
// cut and then marks its output complete leaves the output cut as well, so what comes after
// it (the next editor, the browser) never takes a cut answer for a whole one. An editor that
// answers on its own before its input ends (a redirect, an error page) ends it cleanly.
#pragma once

#include <utility>

#include "_DataBufferRead.h"

template <typename Writer>
class EditorOutput final : public Writer {
 public:
  // The input must outlive the output.
  template <typename... Args>
  explicit EditorOutput(_DataBufferRead& input, Args&&... args)
      : Writer(std::forward<Args>(args)...), input_(input) {}

  void allDataWritten() override {
    if (input_.endedOnAbort()) Writer::setAbort();
    Writer::allDataWritten();
  }

 private:
  _DataBufferRead& input_;
};
