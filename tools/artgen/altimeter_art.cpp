// Placeholder pictures until they are drawn.
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QImage Alt() { return TransparentImage(219, 211); }
QImage Alt_KM() { return TransparentImage(54, 45); }
QImage Alt_M() { return TransparentImage(35, 93); }

}  // namespace mfi::art
