#include "display/angle_of_attack.h"

#include "display/calibration.h"
#include "display/conversions.h"

namespace mfi::angle_of_attack {

void DrawScaleAndPointer(PageContext& page) {
  page.canvas.DrawSprite(page.sprites.AOA);
  Sprite& pointer = page.sprites.AOA_arrow;
  pointer.Angle = Single(calibration::kAngleOfAttackPointerAngle(page.state.AngleOfAttack));
  if (pointer.Angle > calibration::kAngleOfAttackAngleMax) pointer.Angle = Single(calibration::kAngleOfAttackAngleMax);
  if (pointer.Angle < calibration::kAngleOfAttackAngleMin) pointer.Angle = Single(calibration::kAngleOfAttackAngleMin);
  page.canvas.DrawSprite(pointer);
}

}  // namespace mfi::angle_of_attack
