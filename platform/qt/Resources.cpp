/*
 * Turns a module, type and id into a Qt resource path and answers with that path or the bytes
 * behind it. The lookups over the chain try findIn on one module after another and stop at the
 * first hit. The chain is shared by the whole process and guarded by a mutex.
 */
#include "Resources.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QResource>

namespace jv {
namespace {

struct Chain {
  QMutex mutex;
  QStringList modules;
};

Chain& chainState() {
  static Chain chain;
  return chain;
}

std::optional<QByteArray> bytesAt(const QString& path) {
  // An empty path means the lookup found nothing. A resource that exists but has no bytes gives an
  // empty array instead.
  if (path.isEmpty()) return std::nullopt;
  return QResource(path).uncompressedData();
}

}  // namespace

void Resources::setChain(QStringList modules) {
  QMutexLocker hold(&chainState().mutex);
  chainState().modules = std::move(modules);
}

QStringList Resources::chain() {
  QMutexLocker hold(&chainState().mutex);
  return chainState().modules;
}

QString Resources::path(const QString& module, const QString& type, const ResourceId& id) {
  return QStringLiteral(":/%1/%2/%3").arg(module, type, id.text());
}

QString Resources::find(const QString& type, const ResourceId& id) {
  // chain() returns a copy, so the lock is not held during the search and a concurrent setChain
  // does not disturb it.
  for (const QString& module : chain()) {
    QString found = findIn(module, type, id);
    if (!found.isEmpty()) return found;
  }
  return {};
}

QString Resources::findIn(const QString& module, const QString& type, const ResourceId& id) {
  QString candidate = path(module, type, id);
  return QFileInfo(candidate).isFile() ? candidate : QString();
}

std::optional<QByteArray> Resources::data(const QString& type, const ResourceId& id) {
  return bytesAt(find(type, id));
}

std::optional<QByteArray> Resources::dataIn(const QString& module, const QString& type,
                                            const ResourceId& id) {
  return bytesAt(findIn(module, type, id));
}

}  // namespace jv
