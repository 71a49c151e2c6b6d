// The addresses the children's browser opens, in any frame: the web, which goes through the
// filtering proxy (http and https), the product's own pages in the install folder's html/
// (the refusals and the time-up page), and the empty page of a new frame. Nothing else is
// opened or handed to another program: mailto:, ftp:, other files, custom schemes.
#pragma once

#include <QString>
#include <QUrl>

namespace jv {

// `pagesFolder` is the product's html folder; a file: address opens only when its path,
// its dot segments resolved, lies inside it.
bool isOpenable(const QUrl& url, const QString& pagesFolder);

}  // namespace jv
