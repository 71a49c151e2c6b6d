// The voice-mail player's cost, offscreen over a fake sound device: the silence between two
// messages, from the end of one message to the player ready to play the next (the pane moved
// on, its chime played and the pane repainted). The chime plays for no time here; its own
// length, which the child hears on top, is reported beside.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <chrono>
#include <filesystem>

#include "CPhone.h"
#include "CVMailPlayerPane.h"
#include "CVMailWnd.h"
#include "FakeSoundOutput.h"
#include "Resources.h"
#include "TestRoot.h"
#include "VMailStore.h"
#include "WaveFile.h"

namespace {

void BM_SilenceBetweenTwoMessages(benchmark::State& state) {
  jv::test::TestRoot root;
  const std::filesystem::path folder = root.root() / "Enfants" / "Anna";
  std::filesystem::create_directories(folder);
  QList<jv::vmail::VMailRecord> records;
  for (int n = 1; n <= 2; ++n) {
    jv::vmail::VMailRecord record;
    record.sender = "Anna";
    record.firstName = "Anna";
    record.file = QStringLiteral("MSG0000%1.WAV").arg(n);
    jv::WaveSound sound;
    sound.samples.assign(11025, char(128));
    jv::WaveFile::write(folder / record.file.toStdString(), sound);
    records.append(record);
  }
  jv::vmail::WriteVMailStore("Anna", records);
  jv::test::FakeSoundDevice device;
  QWidget desk;
  DA_DESKINFO info;
  info.deskNumber = 1;
  info.scale = 1;
  CPhone phone(&desk);
  phone.Load(&desk, &info, "Anna", 70, 6, QPoint(10, 10), 1, QString(), QString(),
             QStringLiteral("JVVMail"));
  auto* window = new CVMailWnd(&phone, "Anna", 1);
  window->OnCommand(CVMailWnd::kListenId);
  CVMailPlayerPane* player = window->PlayerPane();
  device.log.lengthMs = 0;
  for (auto _ : state) {
    player->OnCommand(CVMailPlayerPane::kPlayId);
    const int playing = player->Current();
    const auto start = std::chrono::steady_clock::now();
    static_cast<jv::test::FakeSoundOutput*>(device.log.mci)->end();
    while (player->IsPlaying() || player->Current() == playing) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const std::optional<QByteArray> chime = jv::Resources::dataIn("JVVMail", "WAVE", 3001);
  state.counters["chime_ms"] = double(
      jv::WaveFile::parse(std::string_view(chime->constData(), chime->size()))->durationMs());
  delete window;
}
BENCHMARK(BM_SilenceBetweenTwoMessages)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
