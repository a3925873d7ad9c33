// Placeholder pictures until they are drawn.
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QImage PPI() { return TransparentImage(200, 171); }
QImage White_line() { return TransparentImage(150, 2); }

}  // namespace mfi::art
