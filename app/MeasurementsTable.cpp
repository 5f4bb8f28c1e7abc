/*
 * Turns the measured figures of channels into table rows on screen and into tab-separated text for
 * the clipboard. Both start from the same unitless cells: the table then appends units inside the
 * cells, while the text puts them in a column of their own or in the heads. The channels last
 * shown are kept, so the text is formatted afresh from the figures and not read back from the
 * table.
 */
#include "MeasurementsTable.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <QStringList>

#include "PageTools.h"

namespace {

// The order is shared by the heads, the strings built for a row and the loops over column ranges,
// so a new column has to go into all of them at the same position.
enum Column {
  kChannel,
  kMinimum,
  kMaximum,
  kPeakToPeak,
  kMean,
  kRms,
  kDeviation,
  kFrequency,
  kPeriod,
  kSamples,
  kGaps,
  kColumns
};

const char* const kHeads[kColumns] = {
    QT_TRANSLATE_NOOP("MeasurementsTable", "Kanal"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Minimum"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Maximum"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Spitze-Spitze"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Mittelwert"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Effektivwert"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Standardabw."),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Frequenz"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Periode"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Werte"),
    QT_TRANSLATE_NOOP("MeasurementsTable", "Lücken"),
};

// Negative decimals mean up to seven significant digits, with an exponent where that is shorter;
// otherwise the places are fixed, so 1.5 with 2 decimals keeps its trailing zero.
QString Number(double value, int decimals, const QLocale& locale) {
  return decimals < 0 ? locale.toString(value, 'g', 7) : locale.toString(value, 'f', decimals);
}

// The cells of a channel's row without units: the copied text's, and the table's with them.
QStringList Cells(const MeasuredChannel& channel, const QLocale& locale) {
  // A negative count of decimals has to stay negative for the finer figures: -1 + 1 would be 0 and
  // cut the mean to a whole number.
  const RangeStatistics& s = channel.statistics;
  // The mean, RMS and σ are finer than one value's step: a decimal more.
  const int finer = channel.decimals < 0 ? -1 : channel.decimals + 1;
  QStringList cells{channel.name};
  // Without samples the eight figures from minimum to period stay empty, yet both counts are still
  // given.
  if (s.samples == 0) {
    for (int k = kMinimum; k < kSamples; ++k) cells << QString();
  } else {
    cells << Number(s.minimum, channel.decimals, locale) << Number(s.maximum, channel.decimals, locale)
          << Number(s.PeakToPeak(), channel.decimals, locale) << Number(s.mean, finer, locale)
          << Number(s.rms, finer, locale) << Number(s.deviation, finer, locale);
    // Two empty cells stand in for a missing period, or the counts would slide into its columns.
    if (channel.period)
      cells << locale.toString(channel.period->Frequency(), 'g', 6)
            << locale.toString(channel.period->seconds, 'g', 6);
    else
      cells << QString() << QString();
  }
  cells << locale.toString(static_cast<qulonglong>(s.samples))
        << locale.toString(static_cast<qulonglong>(s.gaps));
  return cells;
}

}  // namespace

MeasurementsTable::MeasurementsTable(QWidget& page, std::function<void()> measure) : QTableWidget(&page) {
  setObjectName(QStringLiteral("measurementsTable"));
  // Hidden, it takes no room: the page is as it was without one.
  page.layout()->addWidget(this);
  hide();
  showAction_ = new QAction(tr("Messwerte"), &page);
  showAction_->setObjectName(QStringLiteral("measurementsAction"));
  showAction_->setCheckable(true);
  showAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  showAction_->setShortcutContext(Qt::WindowShortcut);
  page.addAction(showAction_);
  // The callback runs on hiding as well as on showing, and after the visibility has changed.
  connect(showAction_, &QAction::toggled, this, [this, measure = std::move(measure)](bool shown) {
    setVisible(shown);
    measure();
  });
  setColumnCount(kColumns);
  QStringList heads;
  for (const char* head : kHeads) heads << tr(head);
  setHorizontalHeaderLabels(heads);
  const QString periodFound =
      tr("Aus den steigenden Durchgängen durch die Mitte zwischen Minimum und Maximum, "
         "mit einer Hysterese von je einem Fünftel der Spitze-Spitze-Spannung: nur volle "
         "Perioden; leer ohne zwei gleichmäßige volle Perioden im Bereich");
  // The head items exist only once the labels are set, so the tooltips come after them.
  horizontalHeaderItem(kFrequency)->setToolTip(periodFound);
  horizontalHeaderItem(kPeriod)->setToolTip(periodFound);
  horizontalHeaderItem(kDeviation)->setToolTip(tr("Standardabweichung der Werte im Bereich"));
  horizontalHeaderItem(kSamples)->setToolTip(tr("Anzahl der Werte im Bereich; Lücken zählen nicht mit"));
  horizontalHeaderItem(kGaps)->setToolTip(tr("Lücken im Bereich, in denen die Box fehlte"));
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  // The table needs the keyboard focus to receive the copy key, although nothing in it can be
  // selected.
  setFocusPolicy(Qt::StrongFocus);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void MeasurementsTable::Show(const std::vector<MeasuredChannel>& channels) {
  channels_ = channels;
  const QLocale locale;
  setRowCount(static_cast<int>(channels.size()));
  for (int row = 0; row < rowCount(); ++row) {
    const MeasuredChannel& channel = channels[static_cast<std::size_t>(row)];
    QStringList cells = Cells(channel, locale);
    for (int k = kMinimum; k <= kDeviation; ++k)
      if (!cells[k].isEmpty()) cells[k] += ' ' + channel.unit;
    if (!cells[kFrequency].isEmpty()) cells[kFrequency] += QStringLiteral(" Hz");
    if (!cells[kPeriod].isEmpty()) cells[kPeriod] += QStringLiteral(" s");
    for (int k = 0; k < kColumns; ++k) {
      QTableWidgetItem* cell = item(row, k);
      // Cells are created once and reused by later calls, which only replace text and alignment.
      if (!cell) setItem(row, k, cell = new QTableWidgetItem);
      cell->setText(cells[k]);
      cell->setTextAlignment(k == kChannel ? Qt::AlignLeft | Qt::AlignVCenter
                                           : Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  // The height hint depends on the rows, so the layout is told to ask for it again.
  updateGeometry();
}

QString MeasurementsTable::Text() const {
  const QLocale locale;
  QStringList heads{tr(kHeads[kChannel]), tr("Einheit")};
  for (int k = kMinimum; k < kColumns; ++k) heads << tr(kHeads[k]);
  // The unit column shifts every later head by one: the frequency is column 7 in the table but
  // entry 8 here.
  heads[kFrequency + 1] += QStringLiteral("/Hz");
  heads[kPeriod + 1] += QStringLiteral("/s");
  QStringList lines{heads.join('\t')};
  for (const MeasuredChannel& channel : channels_) {
    QStringList cells = Cells(channel, locale);
    cells.insert(1, channel.unit);
    lines << cells.join('\t');
  }
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Copy is taken before the base class sees it, which would copy just the current cell.
void MeasurementsTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopyText(Text());
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}
