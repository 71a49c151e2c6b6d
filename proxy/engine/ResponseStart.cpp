#include "ResponseStart.h"

#include "DataBufferStatus.h"

ResponseStart::ResponseStart(_DataBufferRead** first, Start start)
    : _DataBufferWrite(first, 0), start_(std::move(start)) {}

ResponseStart::~ResponseStart() {
  ResponseStart::allDataWritten();
}

void ResponseStart::begin() {
  if (begun_) return;
  begun_ = true;
  // The editors and monitors are chosen by the head, which their readers wait for.
  _DataBufferWrite::setReady();
  browser_ = start_();
}

int ResponseStart::write(const char* data, int len) {
  begin();
  if (browser_) {
    // A browser that is gone stops the generator.
    if (int sent = browser_->write(data, len); sent != DataBufferStatus::OK) {
      _DataBufferWrite::write(data, len);
      return sent;
    }
  }
  return _DataBufferWrite::write(data, len);
}

void ResponseStart::allDataWritten() {
  begin();
  if (browser_) {
    if (isAbort()) browser_->setAbort();
    browser_->allDataWritten();
  }
  _DataBufferWrite::allDataWritten();
}

void ResponseStart::setAbort() {
  _DataBufferWrite::setAbort();
  if (browser_) browser_->setAbort();
}

int ResponseStart::setReady() {
  begin();
  return 1;
}
