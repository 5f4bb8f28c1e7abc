// The time page of the main window: recording all eight channels over a chosen duration.
#include "usb2.h"

void TForm1::BuildTimePage() {}
void TForm1::TimePageSetUp() {}
void TForm1::TimePageActivate() {}
void TForm1::TimePageRelease() {}
