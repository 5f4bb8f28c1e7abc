#include "RecordingKeepers.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <span>

#include "PageTools.h"
#include "RecordingProgress.h"
#include "TTrackBar.h"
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
               [&time] { return time.TimeCount; }, [&time] { return time.YTBUTTON->text() == StopCaption; },
               [&time] {
                 return TimeRecordText({time.TimeRecords.get(), std::size_t(time.TimeCount)});
               },
               [&time] {
                 return TimeRecordingCsv({time.TimeRecords.get(), std::size_t(time.TimeCount)},
                                         time.FirstSampleUtc);
               }},
      Context);
  Xy = std::make_unique<RecordingKeeper>(
      KeptPage{QStringLiteral("XY"), &xy, xy.xydiagram, xy.SpeedButton3, [&xy] { return xy.XYCount; },
               [&xy] { return xy.Button2->text() == StopCaption; }, [&xy] { return xy.XyRecordingText(); },
               [&xy] {
                 return XyRecordingCsv(std::span(xy.XYRecords.get(), xy.XYRecords ? xy.XYCount : 0),
                                       xy.CHX->Position(), xy.CHY->Position());
               }},
      Context);
  TimeWriteAlong = new WriteAlong(time, *Time, Context, *WriteAlongSection, this);

  connect(&time, &TimePage::RecordingStateChanged, this, [this](bool running) {
    if (running) Time->NoteStarted();
    if (!running) TimeWriteAlong->Flush();  // the finished recording is on the disk at once
    ShowProgress();
  });
  connect(&time, &TimePage::SampleStored, this, [this](int index) {
    TimeWriteAlong->SampleStored(index);
    ShowProgress();
  });
  connect(&time, &TimePage::TextCopied, this, [this] { Time->NoteKept(time_.TimeCount); });
  connect(&xy, &XyPage::RecordingStateChanged, this, [this](bool running) {
    if (running) {
      Xy->NoteStarted();
      xyStart_ = XyClock();
    }
    ShowProgress();
  });
  connect(&xy, &XyPage::TextCopied, this, [this] { Xy->NoteKept(xy_.XYCount); });

  progressTimer_.setInterval(1000);
  connect(&progressTimer_, &QTimer::timeout, this, &RecordingKeepers::ShowProgress);
}

RecordingKeepers::~RecordingKeepers() = default;

void RecordingKeepers::ShowProgress() {
  const bool timeRuns = Time->Page().running();
  const bool xyRuns = Xy->Page().running();
  // Before its first sample a time recording's clock has not started.
  const std::int64_t timeElapsed = time_.TimeCount > 0 ? time_.Stopwatch(true) : 0;
  SetSection(TimeProgressSection, timeRuns,
             timeRuns
                 ? TimeProgressText(timeElapsed, time_.TimeDuration, time_.TimeCount, time_.TimeSampleCount)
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
