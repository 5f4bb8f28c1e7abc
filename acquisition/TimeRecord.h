#pragma once
// The room a time recording's store keeps: the longest recording (the largest sample count of the
// duration table).

inline constexpr int TimeRecordCapacity = 1500;
