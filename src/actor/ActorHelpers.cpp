/*
 * Scales a length meant for a 480-line screen, rounding toward zero: 81 at 720 lines gives 121.
 */
#include "actor/ActorHelpers.h"

#include "3dlib/renderer/CRenderer.h"

namespace tal {

int ScaleToScreenHeight(int v) { return v * (g_renderer ? g_renderer->height : 480) / 480; }

}  // namespace tal
