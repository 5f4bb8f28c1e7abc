#pragma once
// The status line's progress section of a running recording: its time so far and the samples
// stored, so that a long recording visibly runs.

#include <QString>
#include <cstdint>

// "h:mm:ss" of whole seconds, hours without a limit: 86400000 ms → "24:00:00".
QString ClockText(std::int64_t milliseconds);
// "Zeit 0:02:10 von 24:00:00 · 3 von 1500": the time since Start (at most the duration) and the
// duration in ms. Before the first sample, which comes one interval after Start, the wait for it
// too, rounded up to whole seconds: "Zeit 0:00:30 von 24:00:00 · 0 von 1500 · erster Messwert in
// 0:00:28".
QString TimeProgressText(std::int64_t elapsed, std::int64_t duration, int stored, int sampleCount,
                         std::int64_t interval);
// "XY 0:00:10 · 12 von 8190": an XY recording has no duration, only its point limit.
QString XyProgressText(std::int64_t elapsed, int stored, int pointLimit);
