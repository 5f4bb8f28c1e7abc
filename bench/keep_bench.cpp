// What saving a recording costs the window's thread, which makes the file's bytes before the
// saving thread writes them: the CSV of a full time recording (1500 samples) and of a full XY
// recording (8191 points), against making the clipboard text of the same recording, which the copy
// button has always done on that thread. Beside them, the picture: the copy of the diagram's image
// taken on the window's thread, against its PNG encoding, which the saving thread does.
//
//   build/bench/keep_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <vector>

#include "RecordingCsv.h"
#include "TimeRecord.h"
#include "TimeRecordText.h"
#include "XyRecord.h"
#include "XyRecordText.h"

namespace {

SampleStore FullTimeRecording() {
  SampleStore samples(ChannelCount);
  for (int i = 0; i < TimeRecordCapacity; ++i) {
    TChannelValues values{};
    for (int k = 0; k < 8; ++k) values[k] = (i * 37 + k * 511) % 4096;
    samples.AppendRow(std::int64_t{i} * 57600, values);
  }
  return samples;
}

SampleStore FullXyRecording() {
  SampleStore samples(ChannelCount);
  for (int i = 0; i < XYPointLimit; ++i) {
    TChannelValues values{};
    for (int k = 0; k < 8; ++k) values[k] = (i * 13 + k * 701) % 4096;
    samples.AppendRow(values);
  }
  return samples;
}

void BM_TimeText(benchmark::State& state) {
  const auto records = FullTimeRecording();
  for (auto _ : state) benchmark::DoNotOptimize(TimeRecordText(records));
}
BENCHMARK(BM_TimeText)->Unit(benchmark::kMicrosecond);

void BM_TimeCsv(benchmark::State& state) {
  const auto records = FullTimeRecording();
  for (auto _ : state) benchmark::DoNotOptimize(TimeRecordingCsv(records, WallTime{}, DecimalStyle::Point));
}
BENCHMARK(BM_TimeCsv)->Unit(benchmark::kMicrosecond);

void BM_XyText(benchmark::State& state) {
  const auto records = FullXyRecording();
  for (auto _ : state) benchmark::DoNotOptimize(XyRecordText(records, XYPointLimit, 0, 1));
}
BENCHMARK(BM_XyText)->Unit(benchmark::kMicrosecond);

void BM_XyCsv(benchmark::State& state) {
  const auto records = FullXyRecording();
  for (auto _ : state)
    benchmark::DoNotOptimize(XyRecordingCsv(records, XYPointLimit, 0, 1, DecimalStyle::Point));
}
BENCHMARK(BM_XyCsv)->Unit(benchmark::kMicrosecond);

// A diagram's image at the designed size, with a curve on it.
QImage DiagramImage() {
  QImage image(630, 372, QImage::Format_RGB32);
  image.fill(qRgb(0, 0x40, 0));
  for (int x = 0; x < image.width(); ++x) image.setPixel(x, 186 + (x * 7) % 90 - 45, qRgb(0, 255, 0));
  return image;
}

void BM_PictureCopy(benchmark::State& state) {
  const QImage image = DiagramImage();
  for (auto _ : state) benchmark::DoNotOptimize(image.copy());
}
BENCHMARK(BM_PictureCopy)->Unit(benchmark::kMicrosecond);

void BM_PictureEncode(benchmark::State& state) {
  const QImage image = DiagramImage();
  for (auto _ : state) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    benchmark::DoNotOptimize(png);
  }
}
BENCHMARK(BM_PictureEncode)->Unit(benchmark::kMicrosecond);

}  // namespace
