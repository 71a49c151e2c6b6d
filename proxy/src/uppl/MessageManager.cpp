/*
 * Moves log records from the calling threads to one writer thread, so that file output happens off
 * the caller's thread. The functions at the end reach the single manager under managerLock:
 * MessageManagerAdd copies a record into the queue, and the writer takes it out in writeQueue and
 * turns it into one text line in write. Two locks share the work, managerLock for the manager's
 * lifetime and queueMutex_ for its queue and stop flag. Formatting and time stamping touch neither
 * queue nor files, but still yield nothing without a manager.
 */
#include "MessageManager.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "ACondVar.h"
#include "AMutex.h"
#include "AThread.h"
#include "MIQEventSemaphore.h"
#include "MIQGlobals.h"

// One per process; owns the queue, the writer thread and the files.
class MessageManager {
 public:
  // Opens the files that the option masks send records to, truncating them.
  MessageManager();
  ~MessageManager();
  MessageManager(const MessageManager&) = delete;
  MessageManager& operator=(const MessageManager&) = delete;

  void startWriter();
  // Returns once the writer has written everything queued and ended.
  void stopWriter();
  void add(const MIQRecord& record);

  static LiteString format(const char* pattern, const char* const* args, int count);
  static LiteString currentTime();

 private:
  static long writerMain(void* manager);
  void writeQueue();
  void write(const MIQRecord& record);

  // Guards queue_ and stop_; both condition variables wait on it.
  AMutex queueMutex_;
  ACondVar queued_{queueMutex_};
  ACondVar stopped_{queueMutex_};
  // Set to 1 by stopWriter and back to 0 by the writer once the queue is drained, so it serves as
  // request and acknowledgement in one.
  int stop_ = 0;
  std::deque<MIQRecord> queue_;
  std::FILE* log_ = nullptr;
  std::FILE* trace_ = nullptr;
};

namespace {

constexpr size_t kMessageLimit = 1023;  // the message buffer holds 1024 bytes, NUL included

// The one manager. Adding, formatting and stamping share the lock; start and end take it
// alone, so no caller can use a manager that is being deleted.
std::shared_mutex managerLock;
MessageManager* manager = nullptr;

// Lives on the stack of startWriter, which stays in its wait until the new thread has copied the
// manager pointer out.
struct WriterStart {
  explicit WriterStart(MessageManager* m) : manager(m) {}
  MessageManager* manager;
  MIQEventSemaphore started{0};
};

// The first matching bit in table order wins. Labels are padded to 10 characters, as is the blank
// fallback, so the columns line up.
const char* areaLabel(long type) {
  static const struct {
    long bit;
    const char* label;
  } kAreas[] = {{MIQRecord::AREA_MEG, " MegLayer "},
                {MIQRecord::AREA_PROXY, " Proxy    "},
                {MIQRecord::AREA_THREADMGR, " ThreadMgr"},
                {MIQRecord::AREA_TASKMGR, " TaskMgr  "},
                {MIQRecord::AREA_SERVER, " Server   "}};
  for (const auto& area : kAreas) {
    if (type & area.bit) return area.label;
  }
  return "          ";
}

const char* typeLabel(long type) {
  static const struct {
    long bit;
    const char* label;
  } kTypes[] = {{MIQRecord::TYPE_GENERAL, " General"}, {MIQRecord::TYPE_WARNING, " Warning"},
                {MIQRecord::TYPE_ERROR, " Error  "},   {MIQRecord::TYPE_SEVERE, " Severe "},
                {MIQRecord::TYPE_DEVELOP, " Develop"}, {MIQRecord::TYPE_TIMINGS, " Timings"}};
  for (const auto& t : kTypes) {
    if (type & t.bit) return t.label;
  }
  return "        ";
}

// Control bytes are spelled out so that one record stays one line.
void appendEscaped(std::string& line, const char* message) {
  // The unsigned byte matters: as a negative char, bytes from 0x80 up would pass the "< 0x20" test
  // and UTF-8 text would be escaped. Byte 0x1B becomes \x1b, from 0x1B >> 4 = 1 and 0x1B & 0xF =
  // 11, the digit b.
  for (const char* c = message; *c; ++c) {
    unsigned char byte = static_cast<unsigned char>(*c);
    if (byte == '\n') {
      line += "\\n";
    } else if (byte == '\r') {
      line += "\\r";
    } else if (byte == '\t') {
      line += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      static const char kHex[] = "0123456789abcdef";
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0xF];
    } else {
      line += *c;
    }
  }
}

// Null when the mask does not ask for a file or when opening fails; write skips a null file either
// way.
std::FILE* openWhenWanted(long options, const char* name) {
  return options & MIQRecord::TO_FILE ? std::fopen(name, "w") : nullptr;
}

}  // namespace

MessageManager::MessageManager()
    : log_(openWhenWanted(miqLogOptions, "upmiq.log")),
      trace_(openWhenWanted(miqTraceOptions, "upmiq.trc")) {}

MessageManager::~MessageManager() {
  if (log_) std::fclose(log_);
  if (trace_) std::fclose(trace_);
}

void MessageManager::startWriter() {
  WriterStart start(this);
  AThread writer(&MessageManager::writerMain, &start, 0);
  start.started.wait(-1);
}

long MessageManager::writerMain(void* argument) {
  WriterStart* start = static_cast<WriterStart*>(argument);
  MessageManager* self = start->manager;
  start->started.post();  // `start` belongs to the starting thread from here on
  self->writeQueue();
  return 0;
}

void MessageManager::writeQueue() {
  queueMutex_.lock();
  while (!stop_) {
    if (queue_.empty()) {
      // The loop tests stop_ and the queue again after each wake-up, so a wake-up without work
      // does no harm.
      queued_.wait();
      continue;
    }
    MIQRecord record = queue_.front();
    queue_.pop_front();
    // The record is already a private copy off the queue, so callers can add more while the slow
    // output runs unlocked.
    queueMutex_.unlock();
    write(record);
    queueMutex_.lock();
  }
  // Reached with the mutex held. If the stop request arrives while the first of three records is
  // being written, the other two are written here.
  for (const MIQRecord& record : queue_) write(record);
  queue_.clear();
  stop_ = 0;
  stopped_.broadcast();
  queueMutex_.unlock();
}

// Needs a running writer, since only writeQueue resets stop_ and ends this wait.
void MessageManager::stopWriter() {
  queueMutex_.lock();
  stop_ = 1;
  queued_.signal();
  while (stop_) stopped_.wait();
  queueMutex_.unlock();
}

void MessageManager::add(const MIQRecord& record) {
  queueMutex_.lock();
  queue_.push_back(record);
  queued_.signal();
  queueMutex_.unlock();
}

void MessageManager::write(const MIQRecord& record) {
  long type = record.getType();
  std::string line(record.getTimeStamp().getStr());
  line += typeLabel(type);
  line += areaLabel(type);
  line += ' ';
  appendEscaped(line, record.getMessage().getStr());
  line += '\n';
  // The finished line goes out in one call and is flushed at once, so it does not linger in the
  // stdio buffer.
  auto put = [&line](std::FILE* file) {
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
  };
  // A file needs both TO_FILE and its flavor bit. The tests are independent, so one record can
  // reach several destinations.
  if (type & MIQRecord::TO_FILE) {
    if (type & MIQRecord::FLAVOR_LOG) put(log_);
    if (type & MIQRecord::FLAVOR_TRACE) put(trace_);
  }
  if (type & MIQRecord::TO_STDOUT) put(stdout);
  if (type & MIQRecord::TO_STDERR) put(stderr);
}

// "%s: 100%%" with the text "load" gives "load: 100%". Surplus texts are ignored, and a null
// pattern counts as empty.
LiteString MessageManager::format(const char* pattern, const char* const* args, int count) {
  std::string text;
  const char* raw = pattern ? pattern : "";
  int next = 0;
  for (const char* c = raw; *c; ++c) {
    if (*c != '%') {
      text += *c;
    } else if (c[1] == '%') {
      text += '%';
      ++c;
    } else if (c[1] == 's' && next < count) {
      text += args[next++];
      ++c;
    } else {
      // Replaces what was substituted so far. A lone % at the end lands here too, because c[1] is
      // then the terminating NUL.
      text = std::string("Variable substitution failed.  Raw record is: ") + raw;
      break;
    }
  }
  if (text.size() > kMessageLimit) text.resize(kMessageLimit);
  return LiteString(text.c_str());
}

LiteString MessageManager::currentTime() {
  char text[128];
  std::time_t now = std::time(nullptr);
  std::tm local;
  // The reentrant form is needed because callers share managerLock and may be here at the same
  // time.
  localtime_r(&now, &local);
  return std::strftime(text, sizeof text, "%c", &local) ? LiteString(text) : LiteString();
}

void MessageManagerStart() {
  std::unique_lock lock(managerLock);
  if (manager) return;
  auto created = std::make_unique<MessageManager>();
  // The manager is published only once its writer runs; until then the unique_ptr would delete it
  // on an exception.
  created->startWriter();
  manager = created.release();
}

void MessageManagerEnd() {
  std::unique_lock lock(managerLock);
  if (!manager) return;
  // The writer uses the manager's members, so it has to finish before the delete. It does not take
  // managerLock, so holding that lock here cannot block it.
  manager->stopWriter();
  delete manager;
  manager = nullptr;
}

void MessageManagerAdd(const MIQRecord& record) {
  std::shared_lock lock(managerLock);
  if (manager) manager->add(record);
}

void MessageManagerGetCurrentTime(LiteString& timeStamp) {
  std::shared_lock lock(managerLock);
  if (manager) timeStamp = MessageManager::currentTime();
}

void MessageManagerFormatRecord(LiteString& message, const char* format, const char* const* args,
                                int count) {
  std::shared_lock lock(managerLock);
  if (manager) message = MessageManager::format(format, args, count);
}
