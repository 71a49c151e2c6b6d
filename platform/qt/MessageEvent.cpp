#include "MessageEvent.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <stdexcept>
#include <string>

namespace jv {

// Qt hands out registered event types from the top of the user range downwards, far above
// the private messages' numbers.
QEvent::Type MessageEvent::privateType(int message) {
  if (message < kUserMessage || message > kLastAppMessage) {
    throw std::out_of_range("not a private window message: " + std::to_string(message));
  }
  return static_cast<QEvent::Type>(message);
}

QEvent::Type MessageEvent::registeredType(const QString& name) {
  static QMutex mutex;
  static QHash<QString, QEvent::Type> types;  // by case-folded name
  QMutexLocker hold(&mutex);
  QString key = name.toCaseFolded();
  auto it = types.constFind(key);
  if (it != types.constEnd()) return *it;
  auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  types.insert(key, type);
  return type;
}

}  // namespace jv
