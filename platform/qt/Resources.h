// Binary resources (pictures, sounds, cursors, custom records) by module, type and id.
//
// Each module compiles its resources into itself under "/<module>/<type>/<id>" of Qt's
// resource system; they register when the module loads. A program sets its lookup chain, its
// own module first and then its libraries', and a lookup by type and id answers from the first
// module of the chain that holds the resource.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace jv {

// A resource's name: a number or a string, as the module's resource script gives it.
class ResourceId {
 public:
  ResourceId(int number) : text_(QString::number(number)) {}
  ResourceId(const char* name) : text_(QString::fromUtf8(name)) {}
  ResourceId(const QString& name) : text_(name) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

class Resources {
 public:
  // Sets the modules searched by find() and data(), in order.
  static void setChain(QStringList modules);
  static QStringList chain();

  // The resource path of a resource of `module`, whether it exists or not.
  static QString path(const QString& module, const QString& type, const ResourceId& id);

  // The path of the resource in the first module of the chain that holds it; empty when none.
  static QString find(const QString& type, const ResourceId& id);
  // The path of the resource in `module`; empty when it has none.
  static QString findIn(const QString& module, const QString& type, const ResourceId& id);

  // The bytes of the resource, from the chain or from one module.
  static std::optional<QByteArray> data(const QString& type, const ResourceId& id);
  static std::optional<QByteArray> dataIn(const QString& module, const QString& type,
                                          const ResourceId& id);
};

}  // namespace jv
