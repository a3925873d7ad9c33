// Placeholder pictures until they are drawn.
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QImage HSI_fon() { return TransparentImage(102, 102); }
QImage HSI_compass() { return TransparentImage(168, 169); }
QImage ADF() { return TransparentImage(11, 162); }
QImage RMI() { return TransparentImage(13, 160); }
QImage Slide_ball() { return TransparentImage(94, 23); }
QImage Ball() { return TransparentImage(9, 201); }

}  // namespace mfi::art
