#pragma once
// The described axis of a diagram, 0 to 4 V, in a channel's unit, for the pages whose axis shows
// one channel.

struct Channel;

// An axis: its ends and its grid step (0: a tenth of it).
struct UnitAxisRange {
  double Low, High, Step;
};

// 0 to 4 V in the unit of the channel, if it has one: its ends converted, the lower first,
// and where they fall between round numbers widened to the round numbers of a step of 1, 2 or 5
// times a power of ten, so that every grid line's label reads its value. Without a unit, 0 to 4
// with the diagram's own step.
UnitAxisRange UnitAxis(const Channel& channel);
