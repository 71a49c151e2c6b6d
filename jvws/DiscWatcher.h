// Tells of discs mounted while the desk runs: the mount table of /proc/self/mountinfo is
// watched (the kernel marks the file when it changes), and each new ISO 9660 or UDF mount is
// reported by its mount root.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScopedFd.h"

// The mount roots of the disc file systems in a mountinfo text, in table order; octal escapes
// (\040 for a blank) are decoded.
std::vector<std::string> DiscMountRoots(const std::string& mountInfo);

class DiscWatcher : public QObject {
 public:
  using Report = std::function<void(const QStringList& roots)>;

  // Watches `mountInfo` (the process's table by default); discs mounted already are not
  // reported.
  explicit DiscWatcher(Report report, std::string mountInfo = "/proc/self/mountinfo");
  ~DiscWatcher() override;

  // Reads the table again and reports the discs that were not there before.
  void Check();

 private:
  std::string ReadTable() const;

  Report report_;
  std::string path_;
  jv::ScopedFd fd_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<std::string> known_;
};
