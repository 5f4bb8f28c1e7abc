/*
 * Switches off QRegularExpression's JIT unless the variable is already set, even empty.
 */
#include "../QtRuntimeOptions.h"

#include <QByteArray>
#include <QtGlobal>

void SetQtRuntimeOptions() {
  if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
    qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
}
