// What a browser frame has in adult mode only: the address bar below the tool bar, the menus
// "Fichier" (save the page, about box) and "Édition" (cut, copy, paste), and downloads that
// ask where to save.
#pragma once

#include <functional>

class QMainWindow;
class QUrl;
class QWebEngineDownloadRequest;
class QWebEngineView;

namespace jv {

class AddressBar;

// Gives `frame` its menus and returns its address bar (for the frame's layout), wired to
// `view`: chosen addresses go to `navigate`, ended navigations to the bar.
AddressBar* AttachAdultParts(QMainWindow& frame, QWebEngineView& view,
                             std::function<void(const QUrl&)> navigate);

// A download of the adults' browser: saved where the file dialog says, or cancelled.
void AskWhereToSave(QWebEngineDownloadRequest* download);

}  // namespace jv
