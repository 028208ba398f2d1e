// Frame windows draw their character previews with FuncDrawWNDChar.
#include "actor/CharacterPreviewDrawer.h"

#include "actor/FuncDrawWNDChar.h"
#include "ui/framework/CharacterPreview.h"

// Each call builds a figure, draws it once and drops it, so no state lasts between previews. Keep
// the arguments in constructor order: the compiler would accept two swapped numbers.
void InstallCharacterPreviewDrawer() {
    tal::ui::SetCharacterPreviewDrawer([](UIWindow* target, int x, int y, const PreviewLooks& l, int asQuads) {
        FuncDrawWNDChar figure(target, x, y, l.sex, l.job, l.costume, l.head, l.bottom, l.top, l.middle, l.robe,
                               l.variantJob, l.mountVariant, l.bodyPalette, l.headPalette, l.action, l.motionIndex,
                               l.startTime);
        figure.Draw(asQuads);
    });
}
