#pragma once
// One frame of the window manager's windows on the bench device, waited for
// to its end, so that a bench times the drawing and not the queueing.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "3dlib/renderer/CRenderer.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::bench {

inline void DrawWindowFrame(CRenderer& renderer) {
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    renderer.ClearBackground(true);
    mgr.ResetFrameState();
    mgr.Draw();
    renderer.DrawScene();
    glFinish();
}

}  // namespace tal::bench
