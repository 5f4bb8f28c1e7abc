/*
 * Changes nothing, so Qt starts with the environment as it stands.
 */
#include "QtRuntimeOptions.h"

void SetQtRuntimeOptions() {}
