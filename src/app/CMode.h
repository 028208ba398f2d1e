#pragma once
// The mode base class. Only the error box exists yet; the modes and their
// frame loop come with the application shell.
#include "platform/GpuTypes.h"

#include <cstdint>
#include <string>

class CActRes;
class CSprRes;
class CTexture;

class CMode {
public:
    virtual ~CMode() = default;

    // Shows a modal box with the caption "Error"; text in the service's code page.
    static int ErrorMsg(const std::string& text, int type);

    // Screen quads and action sprites queued with the renderer
    // (3dlib/ModeDrawing.h): flags 0x201, rotation about the rectangle's
    // centre, depth from rhw.
    static void DrawTexturedQuad(const tal::platform::gpu::Rect& rect, int angle, float rhw, uint32_t colour,
                                 CTexture* texture, float u0, float v0, float u1, float v1);
    static void DrawActSprite(int x, int y, const CActRes* act, const CSprRes* spr, int action, int frame,
                              float scale, float angle, uint32_t colour, uint32_t flags);
};

// Windows character set to code page (the table is tal::platform::CharsetToCodePage).
int CharsetToCodePage(int charset);

// Code page of the service's texts (949 until the start-up configuration says otherwise).
int ServiceCodePage();
void SetServiceCodePage(int codePage);
