/*
 * Makes and checks message file names and copies recordings between folders without overwriting a
 * file. A name is claimed by the file system itself, through exclusive creation or a rename that
 * refuses to replace, so two processes cannot take the same one. Failures come back as an empty
 * string.
 */
#include "MessageFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QRegularExpression>
#include <cerrno>
#include <string>

#include "AtomicFile.h"
#include "ScopedFd.h"
#include "WaveFile.h"

namespace jv::vmail {

namespace {

constexpr int kNameTries = 10;
constexpr int kMessageDigits = 5;
constexpr int kMessageNames = 100000;
// Copies look this far for a free name before they give up.
constexpr int kCopyTries = 1000;

// An empty folder stays empty, which keeps the path relative instead of turning it into "/".
QString WithSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u':')) return folder;
  return folder + u'/';
}

// Numbers wrap at five digits: 42 gives MSG00042.WAV and 100000 gives MSG00000.WAV.
QString MessageName(int number) {
  return QStringLiteral("MSG%1.WAV").arg(number % kMessageNames, kMessageDigits, 10, QChar(u'0'));
}

// Renames `from` to `to` unless `to` exists; errno EEXIST when it does.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors mean that the flag is not supported; any other, EEXIST included, goes to
  // the caller in errno.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a new link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

bool IsMessageFileName(const QString& name) {
  static const QRegularExpression form(QStringLiteral("^MSG[0-9]{5}\\.WAV$"));
  return form.match(name).hasMatch();
}

QString MakeMessageFileName(const QString& folder, const QString& prefix, const QString& extension,
                            std::time_t now) {
  if (prefix.size() > 3 || extension.size() > 3) return QString();
  const QString base = WithSeparator(folder);
  // The name has eight characters before the dot. With "MSG" and a time of 1700012345 the last
  // five digits give MSG12345, and the next attempt MSG12346.
  const int digits = 8 - int(prefix.size());
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    const QString number = QString::number(static_cast<qulonglong>(now) + attempt);
    const QString name = prefix + number.right(digits) + u'.' + extension;
    // O_EXCL makes the open fail if the name exists. On success an empty file remains, and the
    // caller has to fill or remove it.
    ScopedFd fd(
        ::open((base + name).toStdString().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd) return name;
    if (errno != EEXIST) return QString();
  }
  return QString();
}

QString CopyMessageFile(const QString& source, const QString& folder, const QString& name) {
  if (!IsMessageFileName(name)) return QString();
  std::string bytes;
  ScopedFd fd(::open(source.toStdString().c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return QString();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return QString();
    if (got == 0) break;
    bytes.append(buffer, size_t(got));
    // The size is checked after each block, so an oversized source is given up early instead of
    // being read whole into memory.
    if (bytes.size() > WaveFile::kMaxFileBytes) return QString();
  }
  const QString base = WithSeparator(folder);
  // The copy is written whole under a name of its own, then takes a free message name.
  const std::string temporary =
      (base + QStringLiteral(".%1.part%2").arg(name).arg(::getpid())).toStdString();
  if (!WriteFileAtomically(temporary, bytes, 0600)) return QString();
  // The search starts at the source's own number and counts up, so a copy keeps its name when that
  // is free.
  int number = name.mid(3, kMessageDigits).toInt();
  for (int attempt = 0; attempt < kCopyTries; ++attempt, ++number) {
    const QString landed = MessageName(number);
    if (RenameNoReplace(temporary, (base + landed).toStdString())) return landed;
    // Only a taken name is worth another try; other errors would come back for the next number
    // too.
    if (errno != EEXIST) break;
  }
  ::unlink(temporary.c_str());
  return QString();
}

}  // namespace jv::vmail
