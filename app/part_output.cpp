#include "app/part_output.h"

#include <QWidget>

namespace mfi {

void PartOutput::show(const FinishedFrame& frame) {
  // The window output would repaint the pixels of the whole picture's
  // place: it is given no change, and the part's are repainted here.
  FinishedFrame unchanged = frame;
  unchanged.changed = QRegion();
  windowOutput_.show(unchanged);
  if (frame.changed.isEmpty()) return;
  const QRegion shown = view_.windowArea(frame.changed, window_.size());
  if (!shown.isEmpty()) window_.repaint(shown);
}

}  // namespace mfi
