/*
 * Connects the two recordings to what keeps them. A start resets the recording's keeper and notes
 * the clock, a copied text is noted with the count it covers, and stored time samples go to the
 * write-along. While either recording runs, a timer renews the progress sections. Both keepers and
 * the write-along share Context, so a folder chosen on one page is proposed on the other.
 */
#include "RecordingKeepers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <span>

#include "RecordingProgress.h"
#include "TimePage.h"
#include "TimeRecording.h"
#include "WriteAlong.h"
#include "XyPage.h"
#include "XyRecording.h"

namespace {

QLabel* Section(const char* name, QStatusBar& statusBar) {
  auto* label = new QLabel(&statusBar);
  label->setObjectName(QString::fromLatin1(name));
  label->hide();
  statusBar.addPermanentWidget(label);
  return label;
}

// The text is set only when it differs, so the one-second step leaves an unchanged label alone.
void SetSection(QLabel* section, bool shown, const QString& text) {
  if (section->text() != text) {
    section->setText(text);
    section->setAccessibleName(text);
  }
  section->setVisible(shown);
}

}  // namespace

RecordingKeepers::RecordingKeepers(TimePage& timePage, TimeRecording& time, XyPage& xyPage, XyRecording& xy,
                                   const ChannelUnits& units, QStatusBar& statusBar, QObject* parent)
    : QObject(parent), time_(time), xy_(xy) {
  WriteAlongSection = Section("WriteAlongSection", statusBar);
  TimeProgressSection = Section("TimeProgressSection", statusBar);
  XyProgressSection = Section("XyProgressSection", statusBar);

  Time = std::make_unique<RecordingKeeper>(
      KeptPage{tr("Zeit"), &timePage, timePage.Diagram(), timePage.CopyButton(),
               std::make_unique<KeptTimeRecording>(time, units)},
      Context);
  Xy = std::make_unique<RecordingKeeper>(KeptPage{tr("XY"), &xyPage, xyPage.Diagram(), xyPage.CopyButton(),
                                                  std::make_unique<KeptXyRecording>(xy, units)},
                                         Context);
  // Dereferences Time and its status section, so both are made before it.
  TimeWriteAlong = new WriteAlong(time, units, timePage, *Time, Context, *WriteAlongSection, this);

  // NoteStarted also moves the keeper to a new generation: a save of the previous recording that
  // finishes late does not mark samples of this one as kept.
  connect(&time, &Recording::Started, this, [this] {
    Time->NoteStarted();
    timeStart_ = time_.Clock();
    ShowProgress();
  });
  connect(&time, &Recording::Ended, this, [this] {
    TimeWriteAlong->Flush();  // the finished recording is on the disk at once
    ShowProgress();
  });
  // The progress section follows the stored count with its own one-second step, not per sample.
  connect(&time, &Recording::SampleStored, TimeWriteAlong, &WriteAlong::SampleStored);
  // The text is noted as the clipboard gives it back, because the keeper later compares it with
  // the clipboard's text to see whether the copy is still there.
  connect(&timePage, &TimePage::TextCopied, this,
          [this] { Time->NoteCopied(time_.Count(), QGuiApplication::clipboard()->text()); });
  connect(&xy, &Recording::Started, this, [this] {
    Xy->NoteStarted();
    xyStart_ = XyClock();
    ShowProgress();
  });
  connect(&xy, &Recording::Ended, this, &RecordingKeepers::ShowProgress);
  connect(&xyPage, &XyPage::TextCopied, this,
          [this] { Xy->NoteCopied(xy_.Count(), QGuiApplication::clipboard()->text()); });

  progressTimer_.setInterval(1000);
  connect(&progressTimer_, &QTimer::timeout, this, &RecordingKeepers::ShowProgress);
}

RecordingKeepers::~RecordingKeepers() = default;

// The elapsed times are unsigned 32-bit differences, which stay right when the clock wraps:
// started at 4294967000 and now at 704, 1000 ms have passed.
void RecordingKeepers::ShowProgress() {
  const bool timeRuns = time_.Running();
  const bool xyRuns = xy_.Running();
  // From Start: the recording's own clock starts only at its first sample, an interval later.
  SetSection(TimeProgressSection, timeRuns,
             timeRuns ? TimeProgressText(std::uint32_t(time_.Clock() - timeStart_), time_.Duration(),
                                         time_.Count(), time_.SampleCount(), time_.Interval())
                      : QString());
  SetSection(XyProgressSection, xyRuns,
             xyRuns ? XyProgressText(std::uint32_t(XyClock() - xyStart_), xy_.Count(), XYPointLimit - 1)
                    : QString());
  if (timeRuns || xyRuns) {
    // Starting an active timer would begin its second anew, so a second recording joins the steps
    // already running.
    if (!progressTimer_.isActive()) progressTimer_.start();
  } else {
    progressTimer_.stop();
  }
}

bool RecordingKeepers::MayClose() {
  Context.Saver.WaitForAll();  // a save under way counts once it is done, and its failure is told
  // One question covers both recordings, even when both hold unkept samples.
  if (!Time->HoldsUnkept() && !Xy->HoldsUnkept()) return true;
  return Context.Dialogs.ConfirmDiscard(Time->Page().page->window());
}
