#include "RecordingSavers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <span>

#include "ElidedLabel.h"
#include "RecordingProgress.h"
#include "TimePage.h"
#include "TimeRecording.h"
#include "WriteAlong.h"
#include "XyPage.h"
#include "XyRecording.h"

namespace {

template <class Label = QLabel>
Label* Section(const char* name, QStatusBar& statusBar) {
  auto* label = new Label(&statusBar);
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

RecordingSavers::RecordingSavers(TimePage& timePage, TimeRecording& time, XyPage& xyPage, XyRecording& xy,
                                 const ChannelTable& units, QStatusBar& statusBar, QObject* parent)
    : QObject(parent), time_(time), xy_(xy) {
  // A long file name gives way to the progress beside it.
  WriteAlongSection = Section<ElidedLabel>("WriteAlongSection", statusBar);
  TimeProgressSection = Section("TimeProgressSection", statusBar);
  XyProgressSection = Section("XyProgressSection", statusBar);

  Time = std::make_unique<RecordingSaver>(
      ExportedPage{tr("Zeit"), &timePage, timePage.Diagram(), timePage.CopyButton(),
                   std::make_unique<TimeRecordingExport>(time, units)},
      Context);
  Xy = std::make_unique<RecordingSaver>(ExportedPage{tr("XY"), &xyPage, xyPage.Diagram(), xyPage.CopyButton(),
                                                     std::make_unique<XyRecordingExport>(xy, units)},
                                        Context);
  TimeWriteAlong = new WriteAlong(time, units, timePage, *Time, Context, *WriteAlongSection, this);

  connect(&time, &Recording::Started, this, [this] {
    Time->NoteStarted();
    timeStart_ = time_.Clock();
    ShowProgress();
  });
  connect(&time, &Recording::Ended, this, &RecordingSavers::ShowProgress);
  // The count is the section's news: a one-second step alone showed none at 20 ms (a 1-s recording
  // ends before its first step, and the first 50 samples of any other read as still to come).
  // A sample changes only its own recording's section, and comes at up to 100 Hz.
  connect(&time, &Recording::SampleStored, this, &RecordingSavers::ShowTimeProgress);
  connect(&xy, &Recording::SampleStored, this, &RecordingSavers::ShowXyProgress);
  connect(&timePage, &TimePage::TextCopied, this,
          [this] { Time->NoteCopied(time_.Count(), QGuiApplication::clipboard()->text()); });
  connect(&xy, &Recording::Started, this, [this] {
    Xy->NoteStarted();
    xyStart_ = XyClock();
    ShowProgress();
  });
  connect(&xy, &Recording::Ended, this, &RecordingSavers::ShowProgress);
  connect(&xyPage, &XyPage::TextCopied, this,
          [this] { Xy->NoteCopied(xy_.Count(), QGuiApplication::clipboard()->text()); });

  progressTimer_.setInterval(1000);
  connect(&progressTimer_, &QTimer::timeout, this, &RecordingSavers::ShowProgress);
}

RecordingSavers::~RecordingSavers() = default;

void RecordingSavers::ShowTimeProgress() {
  const bool runs = time_.Running();
  // From Start: the recording's own clock starts only at its first sample, an interval later.
  SetSection(TimeProgressSection, runs,
             runs ? TimeProgressText(std::uint32_t(time_.Clock() - timeStart_), time_.Duration(),
                                     time_.Count(), time_.SampleCount(), time_.Interval())
                  : QString());
}

void RecordingSavers::ShowXyProgress() {
  const bool runs = xy_.Running();
  SetSection(
      XyProgressSection, runs,
      runs ? XyProgressText(std::uint32_t(XyClock() - xyStart_), xy_.Count(), XYPointLimit - 1) : QString());
}

void RecordingSavers::ShowProgress() {
  ShowTimeProgress();
  ShowXyProgress();
  if (time_.Running() || xy_.Running()) {
    if (!progressTimer_.isActive()) progressTimer_.start();
  } else {
    progressTimer_.stop();
  }
}

bool RecordingSavers::MayClose() {
  Context.Saver.WaitForAll();  // a save under way counts once it is done, and its failure is told
  if (!Time->HoldsUnsaved() && !Xy->HoldsUnsaved()) return true;
  switch (Context.Dialogs.AskBeforeClosing(Time->Page().page->window())) {
    case CloseAnswer::Discard: return true;
    case CloseAnswer::Cancel: return false;
    case CloseAnswer::Save: break;
  }
  // Each recording that is not saved, into a file of its own; a running one ends once its file is
  // chosen, so that the file holds all of it. A save cancelled or failed keeps the window open.
  for (auto [saver, recording] :
       {std::pair<RecordingSaver*, Recording*>{Time.get(), &time_}, {Xy.get(), &xy_}})
    if (saver->HoldsUnsaved() && !saver->SaveAndWait([recording] { recording->Stop(); })) return false;
  return true;
}
