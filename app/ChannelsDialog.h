#pragma once
// "Kanäle …": each channel's name, unit and conversion into that unit, entered either as factor and
// offset (value = factor · U + offset) or as two calibration points (U₁ → Wert₁, U₂ → Wert₂), with
// the current reading shown in the unit as it is typed. Numbers are taken with a decimal comma or a
// decimal point, unless that mark could be the thousands separator of the settings. OK refuses entries that
// make no conversion, naming the channel and field, and otherwise puts the table into the model and the
// settings file; Cancel leaves both as they were. Below the inputs, the math channels: a name, a
// unit and an expression each (MathChannel.h), added and removed with buttons, each previewed on the
// reading as the inputs' entries stand, or shown what is wrong with it as it is typed.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "ChannelUnit.h"
#include "MathChannel.h"
#include "Readings.h"

class ChannelTable;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class ChannelsDialog : public QDialog {
  Q_OBJECT

 public:
  // warn tells what could not be saved, without holding up the window.
  ChannelsDialog(ChannelTable& channels, QString settingsFile, std::function<void(const QString&)> warn,
                 QWidget* parent = nullptr);

  // The newest reading, for the preview; until one comes the preview is empty.
  void ShowReading(const TChannelValues& counts);

  // Takes the entries when they are sound, else says what is wrong and stays open.
  void accept() override;

  // What the first refused entry was, until the next try.
  QString MessageText() const;

 private:
  enum Mode { FactorAndOffset = 0, TwoPoints = 1 };
  struct Row {
    QLineEdit* name = nullptr;
    QLineEdit* unit = nullptr;
    QComboBox* mode = nullptr;
    QStackedWidget* conversion = nullptr;
    QLineEdit* factor = nullptr;
    QLineEdit* offset = nullptr;
    QLineEdit* volts1 = nullptr;
    QLineEdit* value1 = nullptr;
    QLineEdit* volts2 = nullptr;
    QLineEdit* value2 = nullptr;
    QLabel* preview = nullptr;
  };
  struct RowReading {
    ChannelUnit unit;
    std::optional<ChannelProblem> problem;
  };
  struct MathRow {
    QLabel* number = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* unit = nullptr;
    QLineEdit* expression = nullptr;
    QLabel* preview = nullptr;
    QPushButton* remove = nullptr;
  };

  void BuildRow(int channel, const ChannelUnit& unit, class QGridLayout* grid);
  RowReading ReadRow(const Row& row) const;
  QLineEdit* FieldOf(const Row& row, ChannelField field) const;
  void ModeChosen(Row& row, int mode);
  void UpdatePreview(int channel);
  void AddMathRow(const MathChannel& channel);
  void RemoveMathRow(QPushButton* remove);
  // The inputs as their rows stand, a row with a problem as far as it reads.
  ChannelUnitTable ReadInputs() const;
  // The math rows that are not wholly empty, and where each one's row is.
  std::vector<MathChannel> ReadMathRows(std::vector<std::size_t>* rows = nullptr) const;
  void UpdateMathPreviews();

  ChannelTable& channels_;
  QString settingsFile_;
  std::function<void(const QString&)> warn_;
  std::array<Row, 8> rows_{};
  std::vector<MathRow> mathRows_;
  QGridLayout* mathGrid_ = nullptr;
  int mathGridRows_ = 1;  // the next free line of mathGrid_, below its heads
  std::optional<TChannelValues> reading_;
  QLabel* message_ = nullptr;
};
