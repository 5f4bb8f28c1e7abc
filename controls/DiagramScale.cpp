/*
 * Raises the mapping error out of line for the inline mapping functions.
 */
#include "DiagramScale.h"

void ThrowNoPixel() {
  throw DiagramMappingError("diagram value has no pixel");
}
