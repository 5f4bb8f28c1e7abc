#pragma once
// What the file page's cursor reads: the row of the file nearest to the pointer's column, its time
// (or its number, for a file without times), its date and time of day where the file says when it
// began, and each drawn channel's value in the file's unit.

#include <vector>

#include "DiagramCursor.h"
#include "KeptCurves.h"

class TDiagram;
struct OpenedFile;

class KeptCursorSource : public CursorSource {
 public:
  // The samples may be null (no file shown).
  explicit KeptCursorSource(const TDiagram& diagram) : diagram_(diagram) {}
  void SetSamples(const OpenedFile* samples) { samples_ = samples; }
  // The curves drawn, whose channels the readout gives, with their marks where the curves are.
  void SetCurves(std::vector<KeptCurve> curves) { curves_ = std::move(curves); }

  int Count() const override;
  int NearestTo(QPoint pixel) const override;
  CursorReadout ReadoutAt(int index) const override;

 private:
  const TDiagram& diagram_;
  const OpenedFile* samples_ = nullptr;
  std::vector<KeptCurve> curves_;
};
