// Petal, leaf, wing, valentine and stop-sign sprites.
#include "effect/skill/CTalEffect.h"

void CTalEffect::ProcessSakuraPetals() {}
void CTalEffect::ProcessMapleLeaves() {}
void CTalEffect::ProcessSakuraFireArrows() {}
void CTalEffect::ProcessAngelWings(int, int) {}
void CTalEffect::ProcessValentine(int) {}
void CTalEffect::ProcessConfineSprite(int) {}
