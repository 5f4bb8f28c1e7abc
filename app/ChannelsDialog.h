#pragma once
// "Kanäle …": each channel's name, unit and conversion into that unit, entered either as factor and
// offset (value = factor · U + offset) or as two calibration points (U₁ → Wert₁, U₂ → Wert₂), with
// the current reading shown in the unit as it is typed. Numbers are taken with a decimal comma or a
// decimal point, unless that mark could be the thousands separator of the settings. OK refuses entries that
// make no conversion, naming the channel and field, and otherwise puts the table into the model and the
// settings file; Cancel leaves both as they were.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "ChannelUnit.h"
#include "Readings.h"

class ChannelTable;
class QComboBox;
class QLabel;
class QLineEdit;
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

  void BuildRow(int channel, const ChannelUnit& unit, class QGridLayout* grid);
  RowReading ReadRow(const Row& row) const;
  QLineEdit* FieldOf(const Row& row, ChannelField field) const;
  void ModeChosen(Row& row, int mode);
  void UpdatePreview(int channel);

  ChannelTable& channels_;
  QString settingsFile_;
  std::function<void(const QString&)> warn_;
  std::array<Row, 8> rows_{};
  std::optional<TChannelValues> reading_;
  QLabel* message_ = nullptr;
};
