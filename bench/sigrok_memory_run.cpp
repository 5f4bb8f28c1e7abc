// What reading and writing a sigrok session takes at most, measured from outside with
// `/usr/bin/time -v` (its "Maximum resident set size"):
//   sigrok_memory_run read FILE.sr       reads the session as the file page does and says what came
//   sigrok_memory_run save-gap OUT.sr [DAYS CHANNELS]
//                                        saves a log of 20 000 rows at 1 ms, 8 channels, whose box
//                                        was away for 3 days after the first 10 000 rows, as the
//                                        file page saves it
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "OpenFileAgain.h"
#include "SigrokSession.h"

namespace {

OpenedFile LogWithAGap(int days, int channels) {
  OpenedFile samples;
  for (int c = 1; c <= channels; ++c)
    samples.AddChannel(FileChannel{QStringLiteral("Ch%1").arg(c), QStringLiteral("V")});
  const std::int64_t away = std::int64_t{days} * 24 * 3600 * 1000;
  for (std::int64_t row = 0; row < 20000; ++row) {
    samples.MutableTimes().Append(row + (row >= 10000 ? away : 0));
    for (std::size_t c = 0; c < samples.channels.size(); ++c)
      samples.MutableValues(c).AppendThousandths((row * 7 + static_cast<std::int64_t>(c) * 500) % 4096);
  }
  samples.Finish();
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s read FILE.sr | save-gap OUT.sr [DAYS CHANNELS]\n", argv[0]);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[2]);
  if (std::strcmp(argv[1], "read") == 0) {
    try {
      const FileRead read = OpenFileAgain(path);
      if (!read.file) {
        std::printf("refused: %s\n", read.error.toStdString().c_str());
        return 1;
      }
      std::printf("read: %zu channels, %zu rows\n", read.file->channels.size(), read.file->Rows());
    } catch (const std::bad_alloc&) {
      std::printf("bad_alloc\n");
      return 1;
    }
    return 0;
  }
  if (std::strcmp(argv[1], "save-gap") == 0) {
    const OpenedFile samples =
        argc == 5 ? LogWithAGap(std::atoi(argv[3]), std::atoi(argv[4])) : LogWithAGap(3, 8);
    const SigrokLayout layout = SigrokLayoutFor(samples);
    std::printf("unpacked: %llu bytes\n",
                static_cast<unsigned long long>(SigrokUnpackedBytes(samples, layout)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    if (const int error = WriteSigrokSession(file.handle(), samples, layout); error != 0) {
      std::printf("failed: %s\n", std::strerror(error));
      return 1;
    }
    std::printf("saved: %lld bytes\n", static_cast<long long>(file.size()));
    return 0;
  }
  return 2;
}
