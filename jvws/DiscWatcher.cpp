/*
 * Finds newly mounted discs by comparing two readings of the mount table. The constructor records
 * the discs present at the start; a notifier on an open descriptor then calls Check, which reads
 * the table afresh, reports the roots that were not known and makes the new list the known one.
 */
#include "DiscWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Turns a backslash and three digits back into one character: \040 gives 0 * 64 + 4 * 8 + 0 = 32,
// a blank. Anything else is copied as it stands.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(uint8_t(field[i + 1])) &&
        std::isdigit(uint8_t(field[i + 2])) && std::isdigit(uint8_t(field[i + 3]))) {
      out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> DiscMountRoots(const std::string& mountInfo) {
  std::vector<std::string> roots;
  std::istringstream lines(mountInfo);
  for (std::string line; std::getline(lines, line);) {
    // id parent major:minor root mount-point options [optional fields] - type source options
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    // The number of optional fields varies, so the type is found from the "-" and not at a fixed
    // index. In "36 35 11:0 / /media/disc ro - iso9660 /dev/sr0 ro", words[4] is /media/disc and
    // the word after "-" is the type.
    const auto separator = std::find(words.begin(), words.end(), "-");
    if (words.size() < 5 || separator == words.end() || separator + 1 == words.end()) continue;
    const std::string& type = *(separator + 1);
    // Decoded only after the split, since a decoded blank would cut the path in two.
    if (type == "iso9660" || type == "udf") roots.push_back(Unescape(words[4]));
  }
  return roots;
}

DiscWatcher::DiscWatcher(Report report, std::string mountInfo)
    : report_(std::move(report)), path_(std::move(mountInfo)) {
  // Opened before the first reading, so a change made between the two still wakes the notifier.
  // This descriptor serves for waiting only.
  fd_.reset(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  known_ = DiscMountRoots(ReadTable());
  if (fd_.get() >= 0) {
    // The kernel signals a changed mount table as an exceptional condition; a read notifier would
    // not tell changes apart, as the file is always readable.
    notifier_ = std::make_unique<QSocketNotifier>(fd_.get(), QSocketNotifier::Exception);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Check(); });
  }
}

DiscWatcher::~DiscWatcher() = default;

std::string DiscWatcher::ReadTable() const {
  std::string text;
  // A fresh descriptor starts at the top of the table and leaves fd_ untouched. A failed open
  // gives an empty text.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[8192];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, size_t(got));
  ::close(fd);
  return text;
}

void DiscWatcher::Check() {
  const std::vector<std::string> now = DiscMountRoots(ReadTable());
  QStringList added;
  for (const std::string& root : now) {
    if (std::find(known_.begin(), known_.end(), root) == known_.end()) {
      added << QString::fromStdString(root);
    }
  }
  // Replaced, not extended: a disc that was unmounted is forgotten and counts as new when it
  // returns. Done before the report, so a Check called from within it does not repeat the same
  // discs.
  known_ = now;
  if (!added.isEmpty() && report_) report_(added);
}
