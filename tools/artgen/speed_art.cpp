// Placeholder pictures until they are drawn.
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QImage Speed() { return TransparentImage(219, 213); }
QImage Speed_arrow() { return TransparentImage(83, 44); }
QImage Mach_meter() { return TransparentImage(900, 31); }

}  // namespace mfi::art
