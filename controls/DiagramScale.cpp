#include "DiagramScale.h"

TDiagramScale DiagramScale;

void ThrowNoPixel() {
  throw DiagramMappingError("diagram value has no pixel");
}
