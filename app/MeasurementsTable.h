#pragma once
// The measurements table under a diagram: one row per shown channel, in its name and unit, with
// the least and greatest value, peak-to-peak, mean, RMS, standard deviation, frequency and period
// (where the signal repeats; PeriodOf.h says how it is found), the number of samples and of gaps of
// the rows it is given (the visible range). Numbers in the session's decimal style; Ctrl+C in the table
// copies it as tab-separated text, a head line and a line per channel.

#include <QString>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <vector>

#include "PeriodOf.h"
#include "RangeStatistics.h"

struct MeasuredChannel {
  QString name;
  QString unit;
  int decimals = 3;  // of the values as the file has them; -1: as many as a float's value needs
  RangeStatistics statistics;
  std::optional<Period> period;
};

class QAction;

class MeasurementsTable : public QTableWidget {
  Q_OBJECT

 public:
  // Under what `page` lays out, hidden, with the entry that shows and hides it (Ctrl+M while the
  // page is shown), after which `measure` gives it its figures.
  MeasurementsTable(QWidget& page, std::function<void()> measure);

  QAction* ShowAction() const { return showAction_; }

  void Show(const std::vector<MeasuredChannel>& channels);
  // What Ctrl+C copies.
  QString Text() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::vector<MeasuredChannel> channels_;
  QAction* showAction_ = nullptr;
};
