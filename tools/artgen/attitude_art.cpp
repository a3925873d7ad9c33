// Placeholder pictures until they are drawn.
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QImage Plane() { return TransparentImage(892, 280); }
QImage ADI_pitch() { return TransparentImage(256, 1600); }
QImage DRP() { return TransparentImage(154, 3); }
QImage DRB() { return TransparentImage(3, 153); }

}  // namespace mfi::art
