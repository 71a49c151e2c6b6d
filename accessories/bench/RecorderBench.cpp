// The recording dialog's latencies on a real sound server: from opening the dialog to the
// first captured samples, and from a click on Record to the first sample it keeps, with how
// much of the time since the click the recording lacks ("lost_ms"; 0 or below is nothing
// lost, below 0 is sound from just before the click). Record is clicked once capture runs,
// and, for the worst case, at once when the dialog opens.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "CRecordDialog.h"
#include "LOGFONTA.h"
#include "TestRoot.h"

namespace {

constexpr int kTimeoutMs = 10000;
constexpr int kRecordMs = 2000;

// Runs the event loop until `done` holds or the time-out passes; whether it holds.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = kTimeoutMs) {
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done() || clock.elapsed() > timeoutMs) loop.quit();
  });
  poll.start(1);
  if (!done()) loop.exec();
  return done();
}

struct Dialog {
  jv::test::TestRoot root;
  LOGFONTA font = jv::MakeLogFont("Arial", -11, jv::FF_SWISS);
  CRecordDialog dialog{nullptr, "",           (root.base() / "bench.wav").c_str(), 1, &font,
                       2044,    "Enregistrer"};
};

// Clicks Record and measures until the first kept sample; records kRecordMs in all.
void MeasureRecord(benchmark::State& state, Dialog& d, double* lostMs) {
  QElapsedTimer clock;
  d.dialog.OnRecord();
  clock.start();
  if (!WaitFor([&] { return !d.dialog.Device().sound().samples.empty(); })) {
    state.SkipWithError("nothing was kept");
    return;
  }
  state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
  WaitFor([&] { return clock.elapsed() >= kRecordMs; });
  d.dialog.OnStop();
  *lostMs += double(clock.elapsed()) - double(d.dialog.Device().lengthMs());
}

void BM_OpenToCaptureReady(benchmark::State& state) {
  for (auto _ : state) {
    Dialog d;
    QElapsedTimer clock;
    clock.start();
    d.dialog.Device().openNew();
    if (!WaitFor([&] { return d.dialog.Device().captureDelivering(); })) {
      state.SkipWithError("no capture");
      break;
    }
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_OpenToCaptureReady)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RecordClickToFirstKeptSample(benchmark::State& state) {
  double lostMs = 0;
  for (auto _ : state) {
    Dialog d;
    d.dialog.Device().openNew();
    if (!WaitFor([&] { return d.dialog.Device().captureDelivering(); })) {
      state.SkipWithError("no capture");
      break;
    }
    MeasureRecord(state, d, &lostMs);
  }
  state.counters["lost_ms"] = benchmark::Counter(lostMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecordClickToFirstKeptSample)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_RecordAtOpeningToFirstKeptSample(benchmark::State& state) {
  double lostMs = 0;
  for (auto _ : state) {
    Dialog d;
    d.dialog.Device().openNew();
    MeasureRecord(state, d, &lostMs);
  }
  state.counters["lost_ms"] = benchmark::Counter(lostMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecordAtOpeningToFirstKeptSample)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
