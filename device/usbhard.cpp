#include "usbhard.h"
