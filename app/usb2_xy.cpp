// The XY page of the main window: one channel plotted against another.
#include "usb2.h"

void TForm1::BuildXyPage() {}
void TForm1::XyPageSetUp() {}
void TForm1::XyPageRelease() {}
