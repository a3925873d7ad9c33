// Placeholder pictures until they are drawn.
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QImage Vertical_speed() { return TransparentImage(102, 203); }
QImage Vertical_speed_arrow() { return TransparentImage(23, 80); }
QImage G_meter() { return TransparentImage(64, 221); }
QImage G_meter_arrow() { return TransparentImage(33, 10); }
QImage AOA() { return TransparentImage(104, 220); }
QImage AOA_arrow() { return TransparentImage(176, 48); }

}  // namespace mfi::art
