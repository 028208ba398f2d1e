// How each kind of button draws, and the protocol variants of two of them.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "app/ClientInfo.h"
#include "resource/CBitmapRes.h"
#include "ui/controls/GdiColour.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIPaths.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

}  // namespace

// The name is kept only when its bitmap loads; a failed load changes nothing. The size only grows,
// so pictures of 20x18 and 24x16 give 24x18. An index outside 0 to 3 still counts towards the size
// but stores no name.
bool UIBitmapButton::SetBitmapName(const std::string& name, int which) {
    // The home service loads the names as given; the others through the skin.
    CBitmapRes* bitmap = LoadBitmap(name, GetClientInfo().serviceType != 0);
    if (!bitmap) return false;
    largestWidth = std::max(largestWidth, bitmap->width);
    largestHeight = std::max(largestHeight, bitmap->height);
    if (which >= 0 && which < 4) bitmapNames[which] = name;
    return true;
}

void UIBitmapButton::CreateFromLetteredBitmaps(const std::string& stem) {
    const ButtonPictures pictures = LetteredPictures(stem);
    SetBitmapName(pictures.normal, 0);
    SetBitmapName(pictures.hover, 1);
    SetBitmapName(pictures.pressed, 2);
    Create(largestWidth, largestHeight);
}

ButtonPictures StemPictures(const std::string& stem) { return {stem + ".bmp", stem + "_a.bmp", stem + "_b.bmp"}; }

ButtonPictures OutOverPressPictures(const std::string& stem) {
    return {stem + "_out.bmp", stem + "_over.bmp", stem + "_press.bmp"};
}

ButtonPictures LetteredPictures(const std::string& stem) { return {stem + "a.bmp", stem + "b.bmp", stem + "c.bmp"}; }

// The order of looks matches the bitmapNames slots that OnDraw reads. With keepMissing, a name
// whose bitmap failed to load is stored anyway, though it adds nothing to the size.
void SetButtonPictures(UIBitmapButton& button, const ButtonPictures& pictures) {
    const std::string* looks[] = {&pictures.normal, &pictures.hover, &pictures.pressed, &pictures.disabled};
    for (int look = 0; look < 4; ++look) {
        const std::string& name = *looks[look];
        // An empty disabled look leaves slot 3 alone, and OnDraw then keeps the picture of the
        // current state.
        if (look == 3 && name.empty()) continue;
        if (!button.SetBitmapName(name, look) && pictures.keepMissing) button.bitmapNames[look] = name;
    }
}

void SizeBitmapButton(UIBitmapButton& button, ButtonSize size) {
    // Works on one dimension at a time. With a largest picture of 20 and a given 30, kFixed and
    // kAtLeast yield 30 and kWhenMissing yields 20; with no picture (0), kPressableSize yields 1.
    auto pick = [&size](int largest, int given) {
        switch (size.rule) {
        case ButtonSize::kFixed: return given;
        case ButtonSize::kAtLeast: return std::max(largest, given);
        case ButtonSize::kWhenMissing: break;
        }
        return largest > 0 ? largest : given;
    };
    button.Create(pick(button.largestWidth, size.width), pick(button.largestHeight, size.height));
}

// Reads the largest size that SetBitmapName collected, so the pictures must be named first;
// SetUpBitmapButton keeps that order.
void PlaceBitmapButton(UIBitmapButton& button, UIWindow& parent, int id, int x, int y, ButtonSize size) {
    SizeBitmapButton(button, size);
    button.Move(x, y);
    button.windowId = id;
    parent.AddChild(&button);
}

void SetUpBitmapButton(UIBitmapButton& button, UIWindow& parent, int id, int x, int y, const ButtonPictures& pictures,
                       ButtonSize size) {
    SetButtonPictures(button, pictures);
    PlaceBitmapButton(button, parent, id, x, y, size);
}

void UIBitmapButton::OnDraw() {
    std::string name;
    if (state >= 0 && state <= 2) name = bitmapNames[state];
    if (disabled && !bitmapNames[3].empty()) name = bitmapNames[3];
    if (CBitmapRes* bitmap = LoadBitmap(name)) DrawBitmap(0, 0, bitmap, false);
    if (invalidateParent && parent) parent->Invalidate();
}

void UIBitmapButton2::OnLBtnUp(int px, int py) {
    bool inside = false;
    // This is UIButton's own check, not the window manager's call of the same name below. The
    // button is used again after SendMsg, so it must outlive the parent's handling of the click.
    if (!ReleaseCapture(px, py, inside)) return;
    if (inside && parent) parent->SendMsg(this, kMsgLeftClick, windowId);
    Invalidate();
    UIWindowMgr::GetInstance().ReleaseCapture();
}

void UIBitmapButton2::OnRBtnDown(int, int) {
    if (disabled) return;
    if (parent) parent->SendMsg(this, kMsgRightClick, windowId);
    Invalidate();
}

void UIBitmapButton2::OnRBtnUp(int px, int py) {
    bool inside = false;
    if (!ReleaseCapture(px, py, inside)) return;
    if (inside && parent) parent->SendMsg(this, kMsgRightClick, windowId);
    Invalidate();
    UIWindowMgr::GetInstance().ReleaseCapture();
}

// While the window kExchangeWindowId exists, the base handler gets the drop; otherwise the parent
// does, with the coordinates passed on unchanged.
void UIBitmapButton2::DragAndDrop(int px, int py, void* dragRecord) {
    if (UIWindowMgr::GetInstance().GetWindow(kExchangeWindowId)) {
        UIWindow::DragAndDrop(px, py, dragRecord);
        return;
    }
    if (parent) parent->DragAndDrop(px, py, dragRecord);
}

void UINoneVisibleButton::OnDraw() { ClearDC(kColourKey); }

// The colours are split with red in the lowest byte: 0x00C08040 becomes red 0x40, green 0x80 and
// blue 0xC0.
UIColorButton::UIColorButton() {
    const uint32_t hover = GetColorChipGdi(6, 2, 0);
    const uint32_t normal = GetColorChipGdi(18, 2, 0);
    hoverRed = hover & 0xFF, hoverGreen = hover >> 8 & 0xFF, hoverBlue = hover >> 16 & 0xFF;
    normalRed = normal & 0xFF, normalGreen = normal >> 8 & 0xFF, normalBlue = normal >> 16 & 0xFF;
}

void UIColorButton::OnDraw() {
    // Clearing to this colour and then filling a box one pixel smaller on each side leaves a
    // one-pixel frame. A state outside 0 to 2 gets the frame colour alone.
    ClearDC(GetColorChipGdi(22, 2, 0));
    if (state < 0 || state > 2) return;
    const uint32_t fill =
        state == 0 ? GdiColour(normalRed, normalGreen, normalBlue) : GdiColour(hoverRed, hoverGreen, hoverBlue);
    FillBox(1, 1, width - 2, height - 2, fill);
    // Centres the caption: in a 100 by 20 button, a 40-pixel text starts at (30, 4). While
    // pressed, both copies move one pixel right and down.
    const int tx = (width - GetTextWidth(caption.c_str(), 0, 0, 12, false, false)) / 2;
    const int ty = (height - 12) / 2;
    const int sink = state == 2 ? 1 : 0;
    TextOut(tx + 1 + sink, ty + 1 + sink, caption.c_str(), 0, 0, 12, kWhite, false, false);
    TextOut(tx + sink, ty + sink, caption.c_str(), 0, 0, 12, kBlack, false, false);
}

// Unlike SetBitmapName, this stores the name even when the texture is not found, and PostDraw
// looks it up again at each draw. Any service type but 0 is refused with nothing changed.
bool UITextureButton::SetStateTexture(const std::string& name, int which) {
    if (GetClientInfo().serviceType != 0) return false;
    CTexture* texture = CTexMgr::GetInstance().GetTexture(name.c_str(), 0, 0);
    if (texture) {
        largestWidth = std::max<int32_t>(largestWidth, static_cast<int32_t>(texture->width));
        largestHeight = std::max<int32_t>(largestHeight, static_cast<int32_t>(texture->height));
    }
    if (which >= 0 && which < 4) textureNames[which] = name;
    return true;
}

void UITextureButton::OnLBtnUp(int px, int py) {
    bool inside = false;
    if (!ReleaseCapture(px, py, inside)) return;
    if (inside) {
        // Flipped before the notification, so the click's receiver already sees the new toggle
        // state.
        if (toggleMode) toggled = !toggled;
        NotifyClick();
    }
    Invalidate();
    UIWindowMgr::GetInstance().ReleaseCapture();
}

void UITextureButton::PostDraw() {
    std::string name;
    // A latched toggle borrows the pressed picture for its normal state; hovering still shows the
    // hover picture.
    if (state == 0) name = toggleMode && toggled ? textureNames[2] : textureNames[0];
    else if (state == 1) name = textureNames[1];
    else if (state == 2) name = textureNames[2];
    if (disabled && !textureNames[3].empty()) name = textureNames[3];
    if (name.empty()) return;
    CTexture* texture = CTexMgr::GetInstance().GetTexture(name.c_str(), 0, 0);
    if (!texture) return;
    DrawScreenTexture(static_cast<float>(x), static_cast<float>(y), static_cast<float>(texture->usedWidth),
                      static_cast<float>(texture->usedHeight), 0xFFFFFFFF, texture);
}

// A null text changes nothing, but for a text wider than the button, false comes after the new
// width and caption are already stored.
bool UIBasicButton::SetCaption(int newWidth, const char* text) {
    if (!text) return false;
    Resize(newWidth, height);
    basicCaption = text;
    if (GetTextWidth(text, 0, 0, 12, false, false) > width) return false;
    Invalidate();
    return true;
}

// Pieces step by 6 from x = 6, and the last is pinned to faceWidth - 12 so that it meets the right
// piece. Width 32 gives n = 4 and 6, 12, 18, 20, the last overlapping its neighbour by 4 pixels.
std::vector<int> BasicButtonMiddlePieces(int faceWidth) {
    std::vector<int> at;
    const int n = (faceWidth - 12) / 6 + 1;
    for (int i = 1; i <= n; ++i) at.push_back(i == n ? faceWidth - 12 : 6 * i);
    return at;
}

void UIBasicButton::OnDraw() {
    ClearDC(kColourKey);
    const char* look = nullptr;
    // Disabled is tested first, so it overrides the state; otherwise a state outside 0 to 2 leaves
    // only the colour key.
    if (disabled) look = "disable";
    else if (state == 0) look = "out";
    else if (state == 1) look = "over";
    else if (state == 2) look = "press";
    if (!look) return;
    const std::string base = std::string(kUiFolder) + "basic_interface\\btn_" + look + "_";
    DrawBitmap(0, 0, LoadBitmap(base + "left.bmp"), false);
    CBitmapRes* middle = LoadBitmap(base + "mid.bmp");
    for (int at : BasicButtonMiddlePieces(width)) DrawBitmap(at, 0, middle, false);
    DrawBitmap(width - 6, 0, LoadBitmap(base + "right.bmp"), false);

    const char* text = basicCaption.c_str();
    const int tx = static_cast<int>((width - GetTextWidth(text, 0, 0, 12, false, false)) * 0.5);
    const int ty = static_cast<int>((height - GetTextHeight(text, 0, 0, 12, false, false)) * 0.5);
    struct Pass {
        uint32_t colour;
        int dx, dy;
    };
    // The first pass lies under the second. Normally a light copy sits one pixel right and down of
    // the black text; pressed swaps the offsets, so the black text itself shifts.
    Pass first{0xD7D7D7, 1, 1}, second{kBlack, 0, 0};
    if (disabled) first = {0xE2E2E2, 0, 0}, second = {0x6F6F6F, 1, 1};
    else if (state == 1) first = {0xC7A796, 1, 1};
    else if (state == 2) first = {kWhite, 0, 0}, second = {kBlack, 1, 1};
    TextOut(tx + first.dx, ty + first.dy, text, 0, 0, 12, first.colour, false, false);
    TextOut(tx + second.dx, ty + second.dy, text, 0, 0, 12, second.colour, false, false);
    if (invalidateParent && parent) parent->Invalidate();
}
