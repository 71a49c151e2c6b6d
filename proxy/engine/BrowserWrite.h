// BrowserWrite: a writer to the browser's socket (Writer is _DataSocketWrite or the tee
// _DataBufferSocketWrite) that puts the response head into its browser form just before it
// is sent, whatever MEG wrote it.
#pragma once

#include "BrowserHead.h"
#include "_DocumentInfo.h"

template <typename Writer>
class BrowserWrite : public Writer {
 public:
  using Writer::Writer;
  ~BrowserWrite() override { allDataWritten(); }

  int write(const char* data, int len) override {
    prepare();
    return Writer::write(data, len);
  }
  void allDataWritten() override {
    prepare();
    Writer::allDataWritten();
  }

 private:
  // The head goes out with the first write or at the end, whichever comes first.
  void prepare() {
    if (prepared_) return;
    prepared_ = true;
    prepareBrowserHead(*this->docInfo());
  }

  bool prepared_ = false;
};
