// Placeholder pictures until they are drawn.
#include "tools/artgen/art_style.h"
#include "tools/artgen/pictures.h"

namespace mfi::art {

QImage Engine_Fon() { return TransparentImage(198, 278); }
QImage Engine_Fon_2() { return TransparentImage(177, 283); }
QImage Engine_Left_Arrow() { return TransparentImage(252, 16); }
QImage Engine_Right_Arrow() { return TransparentImage(252, 16); }
QImage Engine_Left_Arrow_Red() { return TransparentImage(252, 16); }
QImage Engine_Right_Arrow_Red() { return TransparentImage(252, 16); }

}  // namespace mfi::art
