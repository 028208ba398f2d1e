#pragma once
// The device's blend factors as GL's, shared with what replays its draws.
#include "platform/GlCommon.h"

#include <cstdint>

namespace tal::platform::gpu {

// The GL factors for the device's source and destination blend values.
// BOTHSRCALPHA and BOTHINVSRCALPHA set both factors; as the source factor
// they win over the destination's. Values the device does not know (blend
// factors come from effect data) draw as source ONE, destination ZERO.
void BlendFactors(uint32_t src, uint32_t dst, GLenum& glSrc, GLenum& glDst);

}  // namespace tal::platform::gpu
