/*
 * Lets the user edit eight input channels and a growing list of math channels, and shows what the
 * entries make of the newest reading. The widgets hold the state being edited: each change of a
 * text or mode reads the rows again, and the previews are worked out from a temporary table, so
 * the shared ChannelTable stays untouched while typing. ShowReading keeps the last counts for
 * these previews. On OK, accept reads the inputs, then compiles the math channels against the
 * names just entered, and stops at the first problem. Only when all entries pass does it change
 * the table, then the settings file.
 */
#include "ChannelsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "ChannelTable.h"
#include "ChannelUnits.h"
#include "MathChannelSettings.h"

namespace {

// The voltages the two points start at when a factor and offset are turned into them: both ends of
// the range the meters show.
constexpr double kFirstPointVolts = 0.0;
// Must differ from the first voltage, because two points at one voltage define no line and ReadRow
// would refuse the row right after a switch of mode.
constexpr double kSecondPointVolts = 4.0;

// A number as it is shown for editing: in the process locale, as short as it reads back the same,
// without thousands separators, which the reading would take for decimal marks.
QString Editable(double value) {
  // With a German locale 1234.5 becomes "1234,5" and not "1.234,5".
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

// A field of a channel's row; a screen reader names it "Kanal 3, Faktor", as the refusals do.
QLineEdit* Field(const QString& name, int channel, ChannelField field, int width, QWidget* parent) {
  // The object name joins the given name and the channel, as in "factor3", so it is unique as long
  // as each kind of field has its own name.
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name + QString::number(channel));
  edit->setMinimumWidth(width);
  edit->setAccessibleName(ChannelsDialog::tr("Kanal %1, %2").arg(channel).arg(ChannelFieldLabel(field)));
  return edit;
}

// A grid's line of column heads, in bold.
void AddHeads(QGridLayout* grid, std::initializer_list<QString> heads, QWidget* parent) {
  // An empty text still takes up a column. In the inputs' grid this keeps "Jetzt" in column 5,
  // above the previews, while "Umrechnung" in column 3 and the empty head in column 4 stand over
  // the mode box and its fields.
  int column = 0;
  for (const QString& text : heads) {
    auto* head = new QLabel(text, parent);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    grid->addWidget(head, 0, column++);
  }
}

QLabel* Between(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// Builds the eight input rows first, then the math rows, then the buttons. The table is held by
// reference and must outlive the dialog. The grids are filled before they join the dialog's
// layout, which works because the widgets placed in them get their parent directly.
ChannelsDialog::ChannelsDialog(ChannelTable& channels, QString settingsFile,
                               std::function<void(const QString&)> warn, QWidget* parent)
    : QDialog(parent), channels_(channels), settingsFile_(std::move(settingsFile)), warn_(std::move(warn)) {
  setObjectName(QStringLiteral("channelsDialog"));
  setWindowTitle(tr("Kanäle"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  AddHeads(grid, {tr("Kanal"), tr("Name"), tr("Einheit"), tr("Umrechnung"), QString(), tr("Jetzt")}, this);
  for (int channel = 1; channel <= 8; ++channel) BuildRow(channel, channels_.Numbered(channel), grid);
  grid->setColumnStretch(5, 1);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("channelsMessage"));
  message_->setWordWrap(true);
  // A label draws its text in the WindowText role, so changing this one role colours the message
  // and leaves the rest of the palette as it is.
  QPalette warning = message_->palette();
  warning.setColor(QPalette::WindowText, Qt::darkRed);
  message_->setPalette(warning);
  message_->setAccessibleName(tr("Hinweis"));

  auto* hint = new QLabel(tr("Wert = Faktor · U + Offset, oder die Gerade durch zwei Punkte (U₁ → Wert₁, "
                             "U₂ → Wert₂). Zahlen mit Komma oder Punkt. Ohne Einheit zeigt ein Kanal Volt; "
                             "mit Einheit bekommen gespeicherte CSV-Dateien eine Spalte „Name/Einheit“."),
                          this);
  hint->setWordWrap(true);

  // The math channels, numbered on from the inputs.
  mathGrid_ = new QGridLayout;
  mathGrid_->setHorizontalSpacing(8);
  AddHeads(mathGrid_, {tr("Rechenkanal"), tr("Name"), tr("Einheit"), tr("Ausdruck"), tr("Jetzt")}, this);
  mathGrid_->setColumnStretch(3, 1);
  // Needs the eight input rows and mathGrid_ to exist: each AddMathRow ends in UpdateMathPreviews,
  // which reads all the input rows through their widget pointers.
  for (const MathChannel& channel : channels_.MathDefinitions()) AddMathRow(channel);
  auto* addMath = new QPushButton(tr("Rechenkanal hinzufügen"), this);
  addMath->setObjectName(QStringLiteral("addMathChannel"));
  // The new row is the last in mathRows_, so back() finds it. Left wholly empty, it is skipped by
  // ReadMathRows and does not hinder OK.
  connect(addMath, &QPushButton::clicked, this, [this] {
    AddMathRow({});
    mathRows_.back().name->setFocus();
  });
  auto* mathHint =
      new QLabel(tr("Ausdrücke über Ch1 … Ch8, die Namen der Kanäle ([Name mit Leerzeichen]) "
                    "und die Rechenkanäle davor, jeweils in ihrer Einheit: + − * / ^, abs, sqrt, "
                    "exp, log, sin …, min, max, if(Bedingung, dann, sonst), _pi, _e. "
                    "Dezimalpunkt „.“. Was keine Zahl ergibt, bleibt eine Lücke."),
                 this);
  mathHint->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("channelsButtons"));
  // Pressing OK need not close the dialog: accept returns early on a refused entry and reaches
  // QDialog::accept only at its end.
  connect(buttons, &QDialogButtonBox::accepted, this, &ChannelsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ChannelsDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(hint);
  layout->addLayout(mathGrid_);
  auto* addLine = new QHBoxLayout;
  addLine->addWidget(addMath);
  addLine->addStretch(1);
  layout->addLayout(addLine);
  layout->addWidget(mathHint);
  layout->addWidget(message_);
  layout->addWidget(buttons);
}

void ChannelsDialog::BuildRow(int channel, const ChannelUnit& unit, QGridLayout* grid) {
  Row& row = rows_[static_cast<std::size_t>(channel - 1)];
  grid->addWidget(new QLabel(tr("Kanal %1").arg(channel), this), channel, 0);

  row.name = Field(QStringLiteral("name"), channel, ChannelField::Name, 110, this);
  // A placeholder is not text: a field that shows only "Ch3" is still read as an empty name, and
  // likewise "V" as an empty unit.
  row.name->setPlaceholderText(QStringLiteral("Ch%1").arg(channel));
  row.name->setText(unit.name);
  row.unit = Field(QStringLiteral("unit"), channel, ChannelField::Unit, 50, this);
  row.unit->setPlaceholderText(tr("V"));
  row.unit->setText(unit.unit);
  grid->addWidget(row.name, channel, 1);
  grid->addWidget(row.unit, channel, 2);

  row.mode = new QComboBox(this);
  row.mode->setObjectName(QStringLiteral("mode%1").arg(channel));
  // The order of the items must match the enum Mode and the order of the pages in the stack, since
  // the box's index is passed on unchanged as the page to show.
  row.mode->addItems({tr("Faktor und Offset"), tr("Zwei Punkte")});
  row.mode->setAccessibleName(tr("Kanal %1, Umrechnung").arg(channel));
  grid->addWidget(row.mode, channel, 3);

  row.conversion = new QStackedWidget(this);
  row.conversion->setObjectName(QStringLiteral("conversion%1").arg(channel));
  auto* factorPage = new QWidget(row.conversion);
  auto* factorLayout = new QHBoxLayout(factorPage);
  factorLayout->setContentsMargins(0, 0, 0, 0);
  row.factor = Field(QStringLiteral("factor"), channel, ChannelField::Factor, 70, factorPage);
  row.offset = Field(QStringLiteral("offset"), channel, ChannelField::Offset, 70, factorPage);
  row.factor->setText(Editable(unit.factor));
  row.offset->setText(Editable(unit.offset));
  row.factor->setToolTip(ChannelFieldLabel(ChannelField::Factor));
  row.offset->setToolTip(ChannelFieldLabel(ChannelField::Offset));
  factorLayout->addWidget(row.factor);
  factorLayout->addWidget(Between(tr("· U +"), factorPage));
  factorLayout->addWidget(row.offset);
  factorLayout->addStretch(1);

  auto* pointsPage = new QWidget(row.conversion);
  auto* pointsLayout = new QHBoxLayout(pointsPage);
  pointsLayout->setContentsMargins(0, 0, 0, 0);
  row.volts1 = Field(QStringLiteral("voltsOne"), channel, ChannelField::Volts1, 45, pointsPage);
  row.value1 = Field(QStringLiteral("valueOne"), channel, ChannelField::Value1, 55, pointsPage);
  row.volts2 = Field(QStringLiteral("voltsTwo"), channel, ChannelField::Volts2, 45, pointsPage);
  row.value2 = Field(QStringLiteral("valueTwo"), channel, ChannelField::Value2, 55, pointsPage);
  for (auto [edit, field] : {std::pair{row.volts1, ChannelField::Volts1},
                             {row.value1, ChannelField::Value1},
                             {row.volts2, ChannelField::Volts2},
                             {row.value2, ChannelField::Value2}})
    edit->setToolTip(ChannelFieldLabel(field));
  pointsLayout->addWidget(row.volts1);
  pointsLayout->addWidget(Between(tr("V →"), pointsPage));
  pointsLayout->addWidget(row.value1);
  pointsLayout->addWidget(Between(QStringLiteral(";"), pointsPage));
  pointsLayout->addWidget(row.volts2);
  pointsLayout->addWidget(Between(tr("V →"), pointsPage));
  pointsLayout->addWidget(row.value2);

  // Page 0 is FactorAndOffset and page 1 is TwoPoints. ReadRow tells the mode by this index, so
  // swapping the two calls would make it read the hidden fields.
  row.conversion->addWidget(factorPage);
  row.conversion->addWidget(pointsPage);
  grid->addWidget(row.conversion, channel, 4);

  row.preview = new QLabel(this);
  row.preview->setObjectName(QStringLiteral("preview%1").arg(channel));
  row.preview->setMinimumWidth(150);
  row.preview->setAccessibleName(tr("Kanal %1, jetzt").arg(channel));
  grid->addWidget(row.preview, channel, 5);

  // Connected only after the texts are set. Otherwise filling row 1 would call UpdateMathPreviews,
  // which reads all eight rows while the pointers of the later ones are still null.
  for (QLineEdit* edit :
       {row.name, row.unit, row.factor, row.offset, row.volts1, row.value1, row.volts2, row.value2})
    connect(edit, &QLineEdit::textChanged, this, [this, channel] {
      UpdatePreview(channel);
      UpdateMathPreviews();
    });
  // ModeChosen comes first because the previews read the page that is showing. They are refreshed
  // here as well, since it can return without changing a text, and then no textChanged would do
  // it.
  connect(row.mode, &QComboBox::currentIndexChanged, this, [this, channel](int mode) {
    ModeChosen(rows_[static_cast<std::size_t>(channel - 1)], mode);
    UpdatePreview(channel);
    UpdateMathPreviews();
  });
}

void ChannelsDialog::AddMathRow(const MathChannel& channel) {
  MathRow row;
  const int line = mathGridRows_++;
  row.number = new QLabel(this);
  row.name = new QLineEdit(channel.name, this);
  row.name->setMinimumWidth(110);
  row.unit = new QLineEdit(channel.unit, this);
  row.unit->setMinimumWidth(50);
  row.expression = new QLineEdit(channel.expression, this);
  row.expression->setMinimumWidth(220);
  row.expression->setPlaceholderText(tr("z. B. Vorlauf − Rücklauf"));
  row.preview = new QLabel(this);
  row.preview->setMinimumWidth(150);
  row.preview->setWordWrap(true);
  row.remove = new QPushButton(tr("Entfernen"), this);
  mathGrid_->addWidget(row.number, line, 0);
  mathGrid_->addWidget(row.name, line, 1);
  mathGrid_->addWidget(row.unit, line, 2);
  mathGrid_->addWidget(row.expression, line, 3);
  mathGrid_->addWidget(row.preview, line, 4);
  mathGrid_->addWidget(row.remove, line, 5);
  // Shown now, not when the layout would show them from the event loop, so that the new row can take
  // the focus at once.
  for (QWidget* widget : std::initializer_list<QWidget*>{row.number, row.name, row.unit, row.expression,
                                                         row.preview, row.remove})
    widget->setVisible(true);
  for (QLineEdit* edit : {row.name, row.unit, row.expression})
    connect(edit, &QLineEdit::textChanged, this, &ChannelsDialog::UpdateMathPreviews);
  // The button serves as the row's identity. An index would go stale when an earlier row is
  // removed, and a pointer into mathRows_ when the vector grows.
  QPushButton* remove = row.remove;
  connect(remove, &QPushButton::clicked, this, [this, remove] { RemoveMathRow(remove); });
  // The row must be in mathRows_ before the update, which gives it its number, its object names
  // and its accessible names.
  mathRows_.push_back(row);
  UpdateMathPreviews();
}

// Finds the row by its button, drops it and renumbers the rest: of channels 9, 10 and 11, removing
// 10 turns 11 into 10.
void ChannelsDialog::RemoveMathRow(QPushButton* remove) {
  for (auto it = mathRows_.begin(); it != mathRows_.end(); ++it) {
    if (it->remove != remove) continue;
    // This runs inside the clicked signal of one of these widgets, so they are deleted later from
    // the event loop; deleting the button at once would destroy the sender during its own signal.
    for (QWidget* widget : std::initializer_list<QWidget*>{it->number, it->name, it->unit, it->expression,
                                                           it->preview, it->remove})
      widget->deleteLater();
    mathRows_.erase(it);
    // The erase invalidates the iterator, so the loop must not go on.
    break;
  }
  UpdateMathPreviews();
}

ChannelUnitTable ChannelsDialog::ReadInputs() const {
  ChannelUnitTable units;
  // A row whose numbers cannot be read keeps the default conversion of a new ChannelUnit, so the
  // math previews can still be worked out while a number is half typed.
  for (std::size_t k = 0; k < units.size(); ++k) units[k] = ReadRow(rows_[k]).unit;
  return units;
}

// Appends to rows, so callers pass an empty vector. With rows 0 and 2 filled and row 1 empty, it
// returns two channels and rows holds 0 and 2: the second channel's problem belongs to
// mathRows_[2].
std::vector<MathChannel> ChannelsDialog::ReadMathRows(std::vector<std::size_t>* rows) const {
  std::vector<MathChannel> channels;
  for (std::size_t i = 0; i < mathRows_.size(); ++i) {
    const MathRow& row = mathRows_[i];
    // The expression is kept untrimmed, unlike the name and the unit, so that a problem's position
    // in it is also the cursor position in the field, even after leading spaces.
    const MathChannel channel{row.name->text().trimmed(), row.unit->text().trimmed(), row.expression->text()};
    if (channel.name.isEmpty() && channel.unit.isEmpty() && channel.expression.trimmed().isEmpty()) continue;
    channels.push_back(channel);
    if (rows) rows->push_back(i);
  }
  return channels;
}

// Renews the number, names and preview of every math row, not just the edited one, because an
// expression can use the inputs and the math channels before it, and one row filled or removed
// shifts the numbers of others.
void ChannelsDialog::UpdateMathPreviews() {
  // The table as the entries stand, for the names the expressions use, the decimals and the values.
  ChannelTable preview(ReadInputs());
  std::vector<std::size_t> rows;
  preview.SetMathChannels(ReadMathRows(&rows));
  std::vector<double> values;
  // Without a reading, values stays empty; the check of reading_ further down returns to the loop
  // before it is indexed.
  if (reading_) preview.Values(*reading_, values);
  for (std::size_t i = 0; i < mathRows_.size(); ++i) {
    MathRow& row = mathRows_[i];
    const auto at = std::find(rows.begin(), rows.end(), i);
    const int index = static_cast<int>(at - rows.begin());
    // A wholly empty row shows the number after the last filled one. With eight inputs and rows
    // filled, empty, filled, the labels read 9, 11 and 10.
    const int number = ChannelCount + 1 + (at == rows.end() ? static_cast<int>(rows.size()) : index);
    row.number->setText(tr("Kanal %1").arg(number));
    for (QLineEdit* edit : {row.name, row.unit, row.expression})
      edit->setObjectName(QStringLiteral("%1%2")
                              .arg(edit == row.name   ? QStringLiteral("mathName")
                                   : edit == row.unit ? QStringLiteral("mathUnit")
                                                      : QStringLiteral("mathExpression"))
                              .arg(number));
    row.name->setAccessibleName(tr("Kanal %1, Name").arg(number));
    row.unit->setAccessibleName(tr("Kanal %1, Einheit").arg(number));
    row.expression->setAccessibleName(tr("Kanal %1, Ausdruck").arg(number));
    row.preview->setObjectName(QStringLiteral("mathPreview%1").arg(number));
    row.remove->setObjectName(QStringLiteral("removeMath%1").arg(number));
    QPalette palette = row.preview->palette();
    // Starts again from the dialog's own text colour, since the label may still be red from a
    // problem that has been corrected.
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    if (at == rows.end()) {
      row.preview->clear();
      continue;
    }
    // Problems() follows the channels handed to SetMathChannels, in which empty rows are missing,
    // so it is indexed by the place among the filled rows and not by i.
    if (const auto& problem = preview.Math().Problems()[static_cast<std::size_t>(index)]) {
      palette.setColor(QPalette::WindowText, Qt::darkRed);
      row.preview->setPalette(palette);
      row.preview->setText(MathProblemText(*problem));
      continue;
    }
    row.preview->setPalette(palette);
    if (!reading_) {
      row.preview->clear();
      continue;
    }
    const Channel& channel = preview.Numbered(number);
    // Channel numbers start at 1 and the values at 0, inputs first: channel 9 is at index 8.
    const double value = values[static_cast<std::size_t>(number - 1)];
    const QString unit = channel.Unit().isEmpty() ? QString() : QLatin1Char(' ') + channel.Unit();
    row.preview->setText(std::isnan(value) ? tr("— (keine Zahl)")
                                           : QLocale().toString(value, 'f', channel.Decimals()) + unit);
  }
}

// Switching carries the line over when the entries make one, so that a calibration can be checked
// as factor and offset and the other way round.
void ChannelsDialog::ModeChosen(Row& row, int mode) {
  // The box has already changed, but ReadRow goes by the page of the stack, so the reading must
  // come before setCurrentIndex. Afterwards it would read the other page's old entries.
  const RowReading before = ReadRow(row);  // still read in the mode shown so far
  row.conversion->setCurrentIndex(mode);
  if (before.problem && before.problem->field != ChannelField::Name &&
      before.problem->field != ChannelField::Unit)
    return;
  const ChannelUnit& unit = before.unit;
  // A factor of 2 and an offset of 1 become the points 0 → 1 and 4 → 9. Switching back gives (9 −
  // 1) / (4 − 0) = 2 as the factor and 1 as the offset.
  if (mode == TwoPoints) {
    row.volts1->setText(Editable(kFirstPointVolts));
    row.value1->setText(Editable(unit.Value(kFirstPointVolts)));
    row.volts2->setText(Editable(kSecondPointVolts));
    row.value2->setText(Editable(unit.Value(kSecondPointVolts)));
  } else {
    row.factor->setText(Editable(unit.factor));
    row.offset->setText(Editable(unit.offset));
  }
}

// Reads a row into a unit and at most one problem. It returns a unit in either case: previews use
// it as far as it goes, while accept takes it only without a problem.
ChannelsDialog::RowReading ChannelsDialog::ReadRow(const Row& row) const {
  RowReading reading;
  ChannelUnit& unit = reading.unit;
  unit.name = row.name->text().trimmed();
  unit.unit = row.unit->text().trimmed();
  // Keeps only the first number that fails, so with several bad entries the leftmost is reported,
  // and the next one once that is corrected.
  const auto number = [&reading](QLineEdit* edit, ChannelField field) -> std::optional<double> {
    const ParsedNumber parsed = ParseTypedNumber(edit->text(), QLocale());
    if (!parsed.value && !reading.problem) reading.problem = ChannelProblem{field, parsed.error};
    return parsed.value;
  };
  const bool points = row.conversion->currentIndex() == TwoPoints;
  if (!points) {
    const auto factor = number(row.factor, ChannelField::Factor);
    const auto offset = number(row.offset, ChannelField::Offset);
    // Both or neither: a typed factor is not combined with a default offset.
    if (factor && offset) {
      unit.factor = *factor;
      unit.offset = *offset;
    }
  } else {
    const auto volts1 = number(row.volts1, ChannelField::Volts1);
    const auto value1 = number(row.value1, ChannelField::Value1);
    const auto volts2 = number(row.volts2, ChannelField::Volts2);
    const auto value2 = number(row.value2, ChannelField::Value2);
    if (volts1 && value1 && volts2 && value2) {
      // There is no line when the two voltages are equal. All four numbers have been read at this
      // point, so no earlier problem is overwritten.
      const auto line = ConversionFromPoints(*volts1, *value1, *volts2, *value2);
      if (!line) {
        reading.problem =
            ChannelProblem{ChannelField::Volts2,
                           tr("U₁ und U₂ sind gleich; zwei Punkte brauchen zwei verschiedene Spannungen")};
      } else {
        unit.factor = line->factor;
        unit.offset = line->offset;
      }
    }
  }
  // The name and the unit come first, as they stand first in the row.
  if (auto problem = CheckChannelUnit(unit)) {
    const bool text = problem->field == ChannelField::Name || problem->field == ChannelField::Unit;
    // A problem in the name or unit replaces one already found. One in the conversion does not: if
    // a number could not be read, the unit still holds the default conversion, and the entry the
    // user typed is what has to be named.
    if (text || !reading.problem) {
      // Two points that make a factor of 0 or one out of bounds are wrong in their values.
      if (points && !text) {
        // The check speaks of factor and offset, whose fields are on the hidden page. Naming
        // Value2 instead lets accept put the focus on a visible field. The points 0 → 5 and 4 → 5,
        // for example, give a factor of 0.
        problem->field = ChannelField::Value2;
        problem->reason =
            tr("die beiden Punkte ergeben eine Gerade, die nicht taugt: %1").arg(problem->reason);
      }
      reading.problem = problem;
    }
  }
  return reading;
}

// Maps a problem's field to the widget that accept focuses. The switch has no default, so a
// compiler can warn when a new ChannelField is not handled; the last return serves values outside
// the enum.
QLineEdit* ChannelsDialog::FieldOf(const Row& row, ChannelField field) const {
  switch (field) {
    case ChannelField::Name: return row.name;
    case ChannelField::Unit: return row.unit;
    case ChannelField::Factor: return row.factor;
    case ChannelField::Offset: return row.offset;
    case ChannelField::Volts1: return row.volts1;
    case ChannelField::Value1: return row.value1;
    case ChannelField::Volts2: return row.volts2;
    case ChannelField::Value2: return row.value2;
  }
  return row.name;
}

void ChannelsDialog::UpdatePreview(int channel) {
  const Row& row = rows_[static_cast<std::size_t>(channel - 1)];
  if (!reading_) return row.preview->clear();
  const RowReading read = ReadRow(row);
  // With a count of a millivolt, 2500 counts are 2.5 V. A factor of 2 and an offset of 1 then show
  // 6 in the channel's unit behind the arrow.
  const double volts = CountsToVolts((*reading_)[static_cast<std::size_t>(channel - 1)]);
  QString text = ValueText(ChannelUnit{}, volts);
  // A problem shows a dash in place of the converted value, and the voltage stays visible. Without
  // a unit the voltage stands alone, whatever the factor.
  if (read.problem) {
    text += QStringLiteral(" → —");
  } else if (read.unit.HasUnit()) {
    text += QStringLiteral(" → ") + ValueText(read.unit, volts);
  }
  row.preview->setText(text);
}

// Keeps the counts so that later typing can renew the previews without waiting for another
// reading. The math rows are updated once, after all the inputs.
void ChannelsDialog::ShowReading(const TChannelValues& counts) {
  reading_ = counts;
  for (int channel = 1; channel <= 8; ++channel) UpdatePreview(channel);
  UpdateMathPreviews();
}

QString ChannelsDialog::MessageText() const {
  return message_->text();
}

// Checks everything before it changes anything, so a refusal leaves the table and the file as they
// were. Inputs are checked from channel 1 on, then the math rows from the top, and the first
// problem gets the message and the focus.
void ChannelsDialog::accept() {
  ChannelUnitTable table;
  for (int channel = 1; channel <= 8; ++channel) {
    const Row& row = rows_[static_cast<std::size_t>(channel - 1)];
    const RowReading read = ReadRow(row);
    if (read.problem) {
      message_->setText(ChannelProblemText(channel, *read.problem) + QLatin1Char('.'));
      QLineEdit* field = FieldOf(row, read.problem->field);
      field->setFocus();
      field->selectAll();
      return;
    }
    table[static_cast<std::size_t>(channel - 1)] = read.unit;
  }
  std::vector<std::size_t> rows;
  const std::vector<MathChannel> math = ReadMathRows(&rows);
  // Compiled against the names just entered, not those in channels_, so an expression may use a
  // channel renamed in the same session of the dialog.
  const MathChannels compiled(InputNames(table), math);
  for (std::size_t m = 0; m < math.size(); ++m) {
    const auto& problem = compiled.Problems()[m];
    if (!problem) continue;
    // The m-th compiled channel need not be the m-th row, as empty rows were skipped; rows leads
    // back to the right fields. The number in the message is counted as in UpdateMathPreviews and
    // so matches the row's label.
    const MathRow& row = mathRows_[rows[m]];
    message_->setText(tr("Kanal %1 (Rechenkanal): %2.")
                          .arg(ChannelCount + 1 + static_cast<int>(m))
                          .arg(MathProblemText(*problem)));
    QLineEdit* field = problem->field == MathProblem::Field::Name   ? row.name
                       : problem->field == MathProblem::Field::Unit ? row.unit
                                                                    : row.expression;
    field->setFocus();
    // A known position puts the cursor at the trouble; a negative one means there is none, and the
    // whole field is selected.
    if (problem->position >= 0)
      field->setCursorPosition(problem->position);
    else
      field->selectAll();
    return;
  }
  message_->clear();
  // The table changes before the file is written, so a failed write does not lose the entries for
  // the running program.
  channels_.SetUnits(table);
  channels_.SetMathChannels(math);
  std::optional<QString> failure = WriteChannelUnits(table, settingsFile_);
  // Tried only when the units were written, so at most one failure is reported and the first is
  // not replaced.
  if (!failure) failure = WriteMathChannels(math, settingsFile_);
  // warn_ may be empty, and calling an empty std::function throws. A failed write does not keep
  // the dialog open.
  if (failure && warn_)
    warn_(tr("Die Kanäle gelten, bis das Programm endet, konnten aber nicht in der Einstellungsdatei "
             "gespeichert werden: %1.")
              .arg(*failure));
  // The base class's version, named in full, closes the dialog; a plain accept() would call this
  // method again without end.
  QDialog::accept();
}
