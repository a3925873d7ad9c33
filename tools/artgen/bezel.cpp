// Placeholder pictures until they are drawn.
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QImage Main_minus_ADI() { return TransparentImage(1024, 665); }

}  // namespace mfi::art
