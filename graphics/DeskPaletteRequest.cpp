/*
 * Keeps one process-wide handler for the request, and offers a second route as an event sent to a
 * window.
 */
#include "DeskPaletteRequest.h"

#include <QCoreApplication>
#include <QWidget>

#include "MessageEvent.h"

namespace jv {
namespace {

DeskPaletteHandler& handler() {
  // A local static is built on first use, so static code elsewhere can install a handler early.
  static DeskPaletteHandler installed;
  return installed;
}

}  // namespace

void SetDeskPaletteHandler(DeskPaletteHandler h) {
  handler() = std::move(h);
}

void RequestDeskPalette(RasterDC& dc) {
  if (handler()) handler()(dc);
}

void SendDeskPaletteRequest(QWidget* window, RasterDC& dc) {
  if (!window) return;
  MessageEvent request(MessageEvent::privateType(WM_SELECTDESKPALETTE),
                       reinterpret_cast<quintptr>(&dc));
  // sendEvent delivers before it returns, so the event may live on the stack.
  QCoreApplication::sendEvent(window, &request);
}

}  // namespace jv
