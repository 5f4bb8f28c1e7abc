/*
 * Colours a file's columns in two passes: those matched to a table channel take its pen, then the
 * rest share out the palette pens left over.
 */
#include "FileChannelColours.h"

#include <algorithm>

#include "ChannelPen.h"

std::vector<TColor> FileChannelColours(std::span<const FileChannel> channels, const ChannelTable& table) {
  std::vector<TColor> colours(channels.size(), clSystemColor);  // none of the palette's, until chosen
  std::vector<bool> matched(channels.size(), false);
  for (std::size_t c = 0; c < channels.size(); ++c)
    if (const Channel* channel = table.WrittenFrom(channels[c].name, channels[c].unit)) {
      colours[c] = ChannelPen(channel->colour);
      matched[c] = true;
    }
  // Built only after every match is made, so that a later matched column's pen is not given to an
  // earlier unmatched one.
  std::vector<TColor> free;
  for (const TColor pen : DefaultChannelPens)
    if (std::find(colours.begin(), colours.end(), pen) == colours.end()) free.push_back(pen);
  std::size_t next = 0;
  for (std::size_t c = 0; c < channels.size(); ++c) {
    if (matched[c]) continue;
    // More columns than free colours: the palette again, by place.
    colours[c] = next < free.size() ? free[next] : DefaultChannelPens[c % DefaultChannelPens.size()];
    ++next;
  }
  return colours;
}
