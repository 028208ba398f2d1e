#pragma once
// One character figure composed from plain look values (body, head, three
// headgears, a robe and a robe worn as headgear) into screen quads, without
// being an actor: windows draw it with a camera of its own, NPCs drawn as
// characters with the world's camera. The layer order and the script rules
// are those of the player characters.
#include "3dlib/Matrix.h"
#include "actor/CRenderObject.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CActRes;
struct CActMotion;
class CSprRes;
struct RPQuad;

class CCharacterRender {
public:
    // Slots, as the player characters number them (5..7 stay empty).
    enum Slot { kBody = 0, kHead = 1, kBottom = 2, kTop = 3, kMiddle = 4, kRobeAsHeadgear = 8, kSlotCount = 9 };

    CCharacterRender(int viewWidth, int viewHeight);
    virtual ~CCharacterRender();
    CCharacterRender(const CCharacterRender&) = delete;
    CCharacterRender& operator=(const CCharacterRender&) = delete;

    // Stores the robe and whether the layer table wears it as headgear.
    void SetRobe(int robeId);
    // Own camera; the quads borrowed from the renderer for this frame.
    std::vector<RPQuad*> ComposeForWindow();
    // The world's camera: (render-list flags, quad) pairs; pickable when a
    // layer lies on the screen. With pick, the body and head quads make the
    // pick box.
    std::vector<std::pair<uint32_t, RPQuad*>> ComposeForWorld(bool pick, bool& pickable);

    float position[3] = {};
    int job = 0;
    int headJob = 0;
    int sex = 0;
    int head = 0;
    int bodyPalette = 0, headPalette = 0;
    int bottom = 0, top = 0, middle = 0;
    int action = 0, motion = 0;
    uint8_t variantJob = 0;
    int costume = 0;
    float viewOffsetX = 0.0f, viewOffsetY = 80.0f;
    int bodyFlags = -1, bodyClipX = -1, bodyClipY = -1;
    int viewWidth = 0, viewHeight = 0;
    float cameraDistance = 400.0f;
    float cameraPitch = -45.0f, cameraYaw = 0.0f;
    float up[3] = {0.0f, 1.0f, 0.0f};
    ScreenBox pickBox;
    int screenX = 0, screenY = 0;
    uint8_t shadow = 1;
    int robe = 0;
    uint8_t helmRobe = 0;

private:
    struct Output {
        std::vector<std::pair<uint32_t, RPQuad*>> quads;
        bool window = false;
        bool pick = false;
        bool onScreen = false;
    };
    void Compose(const Matrix& view, Output& out);
    void LoadSlots(bool window);
    void ComposeRobe(int pass, Output& out);
    void ComposeShadow(const Matrix& view, Output& out);
    bool QueryDrawOnTop() const;
    bool IsIgnoredRidingLayer(int slot) const;
    int GetBaseBodyAnchorDelta(const CActMotion* headMotion) const;
    int ItemOf(int slot) const;
    void Append(Output& out, const LayerQuad& quad, const void* palette, uint32_t flags);

    std::array<CActRes*, kSlotCount> acts{};
    std::array<CSprRes*, kSlotCount> sprs{};
    // Places clips as every sprite object does; never in a world.
    CRenderObject figure;
    Matrix view_;
    float footX = 0.0f, footY = 0.0f, footDepth = 1.0f, scale = 1.0f;
    int layerCount = 0;
    int headOffsetX = 0, headOffsetY = 0;
};
