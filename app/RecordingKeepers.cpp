#include "RecordingKeepers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <span>

#include "RecordingProgress.h"
#include "StepSlider.h"
#include "TimePage.h"
#include "TimeRecordText.h"
#include "WriteAlong.h"
#include "XyPage.h"

namespace {

QLabel* Section(const char* name, QStatusBar& statusBar) {
  auto* label = new QLabel(&statusBar);
  label->setObjectName(QString::fromLatin1(name));
  label->hide();
  statusBar.addPermanentWidget(label);
  return label;
}

void SetSection(QLabel* section, bool shown, const QString& text) {
  if (section->text() != text) {
    section->setText(text);
    section->setAccessibleName(text);
  }
  section->setVisible(shown);
}

}  // namespace

RecordingKeepers::RecordingKeepers(TimePage& time, XyPage& xy, QStatusBar& statusBar, QObject* parent)
    : QObject(parent), time_(time), xy_(xy) {
  WriteAlongSection = Section("WriteAlongSection", statusBar);
  TimeProgressSection = Section("TimeProgressSection", statusBar);
  XyProgressSection = Section("XyProgressSection", statusBar);

  Time = std::make_unique<RecordingKeeper>(
      KeptPage{QStringLiteral("Zeit"), &time, time.ytdiagram, time.SpeedButton1,
               [&time] { return time.TimeCount; }, [&time] { return time.Recording(); },
               [&time] { return TimeRecordText(time.Records()); },
               [&time](DecimalStyle style) {
                 return TimeRecordingCsv(time.Records(), time.FirstSampleUtc, style);
               }},
      Context);
  Xy = std::make_unique<RecordingKeeper>(
      KeptPage{QStringLiteral("XY"), &xy, xy.xydiagram, xy.SpeedButton3, [&xy] { return xy.XYCount; },
               [&xy] { return xy.Recording(); }, [&xy] { return xy.XyRecordingText(); },
               [&xy](DecimalStyle style) {
                 return XyRecordingCsv(xy.Records(), xy.CHX->Position(), xy.CHY->Position(), style);
               }},
      Context);
  TimeWriteAlong = new WriteAlong(time, *Time, Context, *WriteAlongSection, this);

  connect(&time, &TimePage::RecordingStateChanged, this, [this](bool running) {
    if (running) {
      Time->NoteStarted();
      timeStart_ = time_.StopwatchClock();
    }
    if (!running) TimeWriteAlong->Flush();  // the finished recording is on the disk at once
    ShowProgress();
  });
  // The progress section follows the stored count with its own one-second step, not per sample.
  connect(&time, &TimePage::SampleStored, TimeWriteAlong, &WriteAlong::SampleStored);
  connect(&time, &TimePage::TextCopied, this,
          [this] { Time->NoteCopied(time_.TimeCount, QGuiApplication::clipboard()->text()); });
  connect(&xy, &XyPage::RecordingStateChanged, this, [this](bool running) {
    if (running) {
      Xy->NoteStarted();
      xyStart_ = XyClock();
    }
    ShowProgress();
  });
  connect(&xy, &XyPage::TextCopied, this,
          [this] { Xy->NoteCopied(xy_.XYCount, QGuiApplication::clipboard()->text()); });

  progressTimer_.setInterval(1000);
  connect(&progressTimer_, &QTimer::timeout, this, &RecordingKeepers::ShowProgress);
}

RecordingKeepers::~RecordingKeepers() = default;

void RecordingKeepers::ShowProgress() {
  const bool timeRuns = Time->Page().running();
  const bool xyRuns = Xy->Page().running();
  // From Start: the recording's own clock starts only at its first sample, an interval later.
  SetSection(TimeProgressSection, timeRuns,
             timeRuns
                 ? TimeProgressText(std::uint32_t(time_.StopwatchClock() - timeStart_), time_.TimeDuration,
                                    time_.TimeCount, time_.TimeSampleCount, time_.TimeInterval)
                 : QString());
  SetSection(XyProgressSection, xyRuns,
             xyRuns ? XyProgressText(std::uint32_t(XyClock() - xyStart_), xy_.XYCount, XYPointLimit - 1)
                    : QString());
  if (timeRuns || xyRuns) {
    if (!progressTimer_.isActive()) progressTimer_.start();
  } else {
    progressTimer_.stop();
  }
}

bool RecordingKeepers::MayClose() {
  Context.Saver.WaitForAll();  // a save under way counts once it is done, and its failure is told
  if (!Time->HoldsUnkept() && !Xy->HoldsUnkept()) return true;
  return Context.Dialogs.ConfirmDiscard(time_.window());
}
