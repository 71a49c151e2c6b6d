#include "FTPDataCommand.h"

#include <chrono>
#include <thread>

#include "AException.h"
#include "MIQFTPGenerator.h"
#include "ProtocolException.h"

namespace {

constexpr int kBusyCode = 450;
constexpr int kMaxSends = 6;
constexpr auto kBusyPause = std::chrono::seconds(1);

}  // namespace

FTPDataCommand::FTPDataCommand(MIQFTPGenerator& generator, std::string command)
    : generator_(generator), command_(std::move(command)), thread_(&FTPDataCommand::run, this, 1) {}

FTPDataCommand::~FTPDataCommand() {
  if (!joined_) thread_.wait();
}

int FTPDataCommand::wait(LiteString& text) {
  if (!joined_) thread_.wait();
  joined_ = true;
  text = text_;
  return code_;
}

long FTPDataCommand::run(void* self) {
  auto& command = *static_cast<FTPDataCommand*>(self);
  try {
    for (int sends = 1;; ++sends) {
      command.generator_.sendCommand(command.command_);
      command.code_ = command.generator_.readReply(command.text_);
      if (command.code_ != kBusyCode || sends == kMaxSends) break;
      std::this_thread::sleep_for(kBusyPause);
    }
  } catch (const ProtocolException&) {
    command.code_ = 0;
  } catch (const AException&) {
    // The control connection failed under the command (a socket error).
    command.code_ = 0;
  }
  return 0;
}
