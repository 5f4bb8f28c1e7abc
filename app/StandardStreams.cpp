/*
 * An empty body, as the streams need no preparation here.
 */
#include "StandardStreams.h"

void PrepareStandardStreams() {}
