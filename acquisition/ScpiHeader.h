#pragma once
// The SCPI style of command line the remote control reads: commands apart by ';', each a header and
// its parameters apart by white space or ',', and a header's words apart by ':'. A word matches in
// its short form (the pattern's capitals, "MEAS") or its long one ("MEASURE"), in any case.

#include <QString>
#include <QStringList>
#include <QStringView>

struct ScpiCommand {
  QString header;      // as sent, without a leading ':' and the query's '?'
  bool query = false;  // ended with '?'
  QStringList parameters;
};

// The commands of one line, in their order; blank ones (";;") left out.
QList<ScpiCommand> SplitScpiLine(QStringView line);

// Whether header names pattern, e.g. "meas:volt" and "MEASure:VOLTage".
bool ScpiHeaderIs(QStringView header, QStringView pattern);
