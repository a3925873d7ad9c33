// The bezel: the housing of the display with its buttons and knobs, the
// screen, and the windows through which the tapes and bars drawn before it
// show.
#include "tools/artgen/art_style.h"
#include "tools/artgen/bezel_parts.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QPointF TopButtonCentre(int index) {
  const double spacing = kBezelScreen.width() / kButtonsAcross;
  return {kBezelScreen.left() + spacing * (index + 0.5), kBezelScreen.top() / 2};
}

QImage Main_minus_ADI() {
  QImage image = TransparentImage(kBezelWidth, kBezelHeight);
  DrawHousing(image);
  QPainter painter(&image);
  PrepareAntialiased(painter);
  DrawControls(painter);
  DrawTopLabels(painter);
  DrawWindows(painter);
  return image;
}

}  // namespace mfi::art
