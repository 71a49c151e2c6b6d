/*
 * Hands out one output per channel for the whole process, kept until the factory is replaced.
 */
#include "SoundOutput.h"

#include "AudioSinkOutput.h"

namespace {

struct Channels {
  SoundOutputFactory factory;
  std::unique_ptr<SoundOutput> simple;
  std::unique_ptr<SoundOutput> mci;
};

Channels& channels() {
  static Channels instance;
  return instance;
}

}  // namespace

SoundOutput::~SoundOutput() = default;

void SoundOutput::reportFinished() {
  if (finished_) finished_();
}

void SetSoundOutputFactory(SoundOutputFactory factory) {
  // Both outputs are destroyed here, so a reference taken earlier from SoundChannelOutput must not
  // be used after this call.
  Channels& all = channels();
  all.simple.reset();
  all.mci.reset();
  all.factory = std::move(factory);
}

SoundOutput& SoundChannelOutput(SoundChannel channel) {
  Channels& all = channels();
  std::unique_ptr<SoundOutput>& output = channel == SoundChannel::Simple ? all.simple : all.mci;
  if (!output) {
    output = all.factory ? all.factory(channel) : std::make_unique<AudioSinkOutput>();
  }
  // A factory must not return null, as its result is dereferenced here.
  return *output;
}
