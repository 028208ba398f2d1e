/*
 * Scales lengths laid out for 480 lines to g_renderer's height, multiplying in 64 bits against
 * overflow.
 */
#include "3dlib/renderer/ScreenScale.h"

#include "3dlib/renderer/CRenderer.h"

#include <cstdint>

namespace tal {

int ScaleToScreenHeight(int value) {
    const int64_t height = g_renderer ? g_renderer->height : 480;
    return static_cast<int>(static_cast<int64_t>(value) * height / 480);
}

}  // namespace tal
