#pragma once
// An invisible map object that carries a screen window (a picture or a text
// sign) over its ground position: every frame it projects the position, every
// tick it moves the window there. The window belongs to the window manager,
// which is asked to drop it when the object goes with its map.
#include "actor/CRenderObject.h"

#include <string>

class UIWindow;

class C3DCooRendering : public CRenderObject {
public:
    explicit C3DCooRendering(int kind);
    ~C3DCooRendering() override;

    bool OnProcess() override;
    void Render(const Matrix& view) override;

    // Kind 1 a picture window, kind 3 a text sign; other kinds none.
    void CreateSignWindow();
    void SetImage(const std::string& name);
    void SetText(const std::string& text, const std::string& colour);

    // The window while the window manager still has it.
    UIWindow* LiveWindow() const;

    int32_t kind = 1;
    UIWindow* window = nullptr;  // not owned
    int32_t windowSerial = 0;
};
