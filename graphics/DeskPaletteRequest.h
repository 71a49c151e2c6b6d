// The desk palette request (WM_SELECTDESKPALETTE).
//
// On a 256-colour display a drawing context had to have the desk palette selected before
// pictures were drawn into it: the memory contexts of this library asked the application
// object for it, and windows that paint unmasked pictures asked their parent window. On a
// true-colour display selecting a palette changes nothing, but the system keeps this one place
// where it is asked for: the application may install a handler, and a parent window gets the
// message as a jv::MessageEvent whose wParam is the jv::RasterDC*.
#pragma once

#include <functional>

class QWidget;

namespace jv {

class RasterDC;

constexpr int WM_SELECTDESKPALETTE = 1045;

// The application object's answer to the request (its message filter outside the adults'
// section); none is installed by default.
using DeskPaletteHandler = std::function<void(RasterDC& dc)>;
void SetDeskPaletteHandler(DeskPaletteHandler handler);

// Passes the request for `dc` to the application's handler, when there is one.
void RequestDeskPalette(RasterDC& dc);

// Sends the request for `dc` to `window`, when there is one.
void SendDeskPaletteRequest(QWidget* window, RasterDC& dc);

}  // namespace jv
