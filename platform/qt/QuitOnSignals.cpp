#include "QuitOnSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <system_error>

namespace jv {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe, for the signal handler: writing to a pipe is async-signal-safe.
int gWriteEnd = -1;

void OnSignal(int) {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, &byte, 1);
  errno = saved;
}

std::array<int, 2> MakePipe() {
  std::array<int, 2> ends = {-1, -1};
  if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  return ends;
}

}  // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> onSignal)
    : QuitOnSignals(MakePipe(), std::move(onSignal)) {}

QuitOnSignals::QuitOnSignals(std::array<int, 2> pipe, std::function<void()> onSignal)
    : readEnd_(pipe[0]),
      writeEnd_(pipe[1]),
      notifier_(readEnd_.get(), QSocketNotifier::Read),
      // Not quit(): that asks the windows first, and the children's screens refuse to close.
      onSignal_(onSignal ? std::move(onSignal) : [] { QCoreApplication::exit(0); }) {
  gWriteEnd = writeEnd_.get();
  QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
    char bytes[16];
    while (::read(readEnd_.get(), bytes, sizeof bytes) > 0) {
    }
    onSignal_();
  });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals() {
  for (int signal : kSignals) ::signal(signal, SIG_DFL);
  gWriteEnd = -1;
}

}  // namespace jv
