#pragma once
// OpenGL 3.3 core declarations for the drawing device's own files, and the
// state the device shares with the textures and vertex buffers it made.
// Nothing outside src/platform includes this.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "platform/GpuTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace tal::platform::gpu {

class GlTexture;

// Textures and vertex buffers may be made and dropped on a loading thread and
// may outlive the device: they never call OpenGL themselves outside the
// device's draw calls. Their GL names are handed back here and deleted by
// the device on its own thread, and a dropped texture leaves the stages it
// was set on.
struct GlShared {
    std::mutex mutex;
    bool deviceAlive = true;
    std::vector<GLuint> deadTextures;
    std::vector<GLuint> deadBuffers;
    GlTexture* stageTextures[kMaxStages] = {};
    std::atomic<bool> hasDead{false};
};

}  // namespace tal::platform::gpu
