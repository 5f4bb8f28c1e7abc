#pragma once
// The colours of a file's curves on the file page. A column the program wrote from one of its
// channels (ChannelTable::WrittenFrom) has that channel's colour, as on the time page: channel 3 is
// the same colour in a log of channels 3 and 5 as in a recording of all eight. The other columns
// take the palette's colours that none of those has, in their order, so that a file of another
// program is coloured by its columns' places.

#include <span>
#include <vector>

#include "OpenedFile.h"
#include "TColor.h"

class ChannelTable;

std::vector<TColor> FileChannelColours(std::span<const FileChannel> channels, const ChannelTable& table);
