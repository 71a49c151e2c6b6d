/*
 * Sorts addresses by scheme; only file addresses need comparing with the folder.
 */
#include "OpenableAddress.h"

#include <QDir>

namespace jv {

bool isOpenable(const QUrl& url, const QString& pagesFolder) {
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return true;
  if (scheme == QLatin1String("about"))
    return url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc");
  if (scheme != QLatin1String("file") || !url.host().isEmpty()) return false;
  // The slash keeps a sibling out: /x/html2/a does not start with /x/html/.
  const QString folder = QDir::cleanPath(pagesFolder) + '/';
  // Decoding comes first, so %2e%2e is resolved as a dot segment too.
  return QDir::cleanPath(url.path(QUrl::FullyDecoded)).startsWith(folder);
}

}  // namespace jv
