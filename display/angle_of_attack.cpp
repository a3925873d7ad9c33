/*
 * Draws the angle of attack scale, then turns the pointer to the current angle and draws it over
 * the scale.
 */
#include "display/angle_of_attack.h"

#include "display/motion_table.h"

namespace mfi::angle_of_attack {

void DrawScaleAndPointer(AngleOfAttackContext& page) {
  page.canvas.DrawSprite(page.sprites.AOA);
  Sprite& pointer = page.sprites.AOA_arrow;
  pointer.Angle = SpriteField(motions::kAngleOfAttackPointer, page.state.AngleOfAttack);
  page.canvas.DrawSprite(pointer);
}

}  // namespace mfi::angle_of_attack
