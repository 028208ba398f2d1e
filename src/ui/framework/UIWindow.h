#pragma once
// The class of every window and control: a rectangle relative to its parent,
// a 32-bit canvas painted when dirty, a shown flag, a window id, a control
// state, an alpha fade, owned children and 48 virtual operations through
// which the window manager creates, drives, draws and destroys it. Main
// thread only.
#include "ui/framework/UIRPData.h"

#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <vector>

class CBitmapRes;
class CDCBitmap;
struct CActClip;
class CActRes;
struct CSprImage;
class CSprRes;
struct RPQuad;
struct UIDragRecord;

namespace tal::platform {
struct TextSize;
}

// A solid box a window asks to have drawn behind it (screen pixels, ARGB).
struct UIShadeBox {
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t colour = 0;
};

class UIWindow : public UIRPData {
public:
    static constexpr int kNoId = 551;
    // The transparent colour key of every canvas (a GDI value and a pixel alike).
    static constexpr uint32_t kColourKey = 0xFFFF00FF;

    // drawMode 0: the canvas is shown and blitted into a parent's canvas;
    // 1: the window renders its quad queue and its children's quads into its
    // own texture.
    explicit UIWindow(uint8_t drawMode = 0);
    ~UIWindow() override;

    // ---- The 48 virtual operations, in slot order (slot 0 is the destructor) ----
    virtual void Resize(int w, int h);                          // 1
    virtual bool RaiseOnClick() { return false; }                // 2
    virtual bool WantsRefresh() { return false; }                // 3
    virtual void Move(int newX, int newY);                       // 4
    virtual bool CanGetFocus() { return false; }                 // 5
    virtual bool GetShadeBox(UIShadeBox&) { return false; }      // 6
    virtual bool IsInputTransparent() { return false; }          // 7
    virtual bool IsHitTestable() { return true; }                // 8
    virtual void DragAndDrop(int x, int y, void* dragRecord);   // 9
    virtual void StoreInfo() {}                                  // 10
    virtual void SaveDragOrigin() {}                             // 11
    virtual void MoveDelta(int, int) {}                          // 12
    virtual void SetShow(int flag) { shown = flag; }             // 13
    virtual void OnCreate(int, int) {}                           // 14
    virtual void OnDestroy() {}                                  // 15
    virtual void OnProcess() {}                                  // 16
    virtual void OnDraw() {}                                     // 17
    virtual void Reserved18() {}                                 // 18
    virtual void OnCreated(int, int) {}                          // 19
    virtual int OnSetFocus() { return 0; }                       // 20
    virtual int OnKillFocus() { return 0; }                      // 21
    virtual void OnLBtnDown(int, int) {}                         // 22
    virtual void OnLBtnDblClk(int, int) {}                       // 23
    virtual void OnMouseMove(int, int) {}                        // 24
    virtual void OnMouseHover(int, int) {}                       // 25
    virtual void OnMouseOut(int, int) {}                         // 26
    virtual void OnMouseShape(int x, int y);                     // 27
    virtual void OnLBtnUp(int, int) {}                           // 28
    virtual void OnRBtnDown(int, int) {}                         // 29
    virtual void OnRBtnUp(int, int) {}                           // 30
    virtual void OnRBtnDblClk(int, int) {}                       // 31
    virtual void OnWheel(int) {}                                 // 32
    virtual void AdjustPosition() {}                             // 33
    // sender: the window that sends, or null. Parameters carry numbers or pointers.
    virtual int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0,
                        intptr_t d = 0);                         // 34
    virtual void Invalidate();                                   // 35
    virtual void OnInvalidateTree() {}                           // 36
    virtual uint32_t GetColor();                                 // 37
    virtual bool DoDraw(bool force);                             // 38
    virtual bool HasBackdrop(UIShadeBox&) { return false; }      // 39
    virtual void DrawBackdrop() {}                               // 40
    virtual std::vector<uint8_t> GetStateData() { return {}; }   // 41
    virtual int GetWindowKind() { return 0; }                    // 42
    virtual void OnMouseEnter() {}                               // 43
    virtual void OnMouseLeave() {}                               // 44
    virtual RPQuad* GetQuad();                                   // 45
    virtual UIWindow* HitTest(int px, int py);                   // 46
    virtual void PostDraw();                                     // 47

    // ---- Creation and the child tree ----------------------------------------
    // A new canvas of w x h (the colour key), the size, Invalidate, OnCreate
    // and OnCreated.
    void Create(int w, int h);
    int AddChild(UIWindow* child);
    int AddChildAtFront(UIWindow* child);
    // deleteChild 1 also hands the child to the window manager and deletes it
    // at once, found in the list or not.
    void RemoveChild(UIWindow* child, uint8_t deleteChild);
    void DeleteAllChildren();
    void DestroyContents();
    UIWindow* GetRoot();
    void ToScreen(int& px, int& py) const;
    bool IsDescendantOf(const UIWindow* window) const;
    bool Contains(const UIWindow* window) const;
    UIWindow* FindChildBySerial(int serialNumber) const;
    // A copy of the child list (the same windows, in order), safe to walk
    // while children are added or removed.
    std::list<UIWindow*> GetChildren() const { return children; }
    // Siblings after (before) current that take the focus; null at the end.
    UIWindow* NextFocusable(UIWindow* current);
    UIWindow* PreviousFocusable(UIWindow* current);
    void InvalidateTree();
    void ResetStateTree();
    void SendPageUp();
    void SendPageDown();
    // Hands the direct primitive list to the renderer (flags 513) and empties it.
    void FlushSpritePrimitives();
    // One sprite clip as a screen quad on the direct primitive list: the
    // clip's top-left offset and size scaled by scale x extent from the
    // window-relative origin (px, py), turned by angle degrees about it, the
    // colour times the clip's. Palette-indexed images go through the
    // renderer's sprite sheets (palette null: the sprite's own). Nothing
    // without a renderer, an image or a texture.
    void DrawTextureQuad(int px, int py, const CActRes* act, const CSprRes* sprite, const CSprImage* image,
                         const CActClip& clip, float scale, float angle, uint32_t colour, const void* palette,
                         float extent);

    // ---- Replay records: the user's actions on the window, written while a
    // replay is being recorded; each answers 0 when nothing is written ----------
    // The texts of the direct edit children (kind 902, windows with flag 6);
    // 14 when the window has none.
    int RecordEditState();
    int RecordTextEvent(int32_t a, const std::string& text);
    int RecordTextEvent2(int32_t a, int32_t b, const std::string& text);
    // Never while a replay plays.
    int RecordQuestEvent(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    int RecordWindowData(uint16_t kind, std::span<const uint8_t> bytes);
    // Kind 901, windows with flag 5: the drag dropped at the window-local
    // point (a, b) on the window of targetId; -1 names this window.
    int RecordItemEvent(int32_t a, int32_t b, const UIDragRecord& drag, int32_t targetId);
    // Playback of kind 902 from the record's count field on: the recorded
    // texts go into the edit children; the bytes read, -1 for a record that
    // does not fit its body (no edit is touched then).
    int ApplyEditState(std::span<const uint8_t> body);

    // ---- The fade ------------------------------------------------------------
    // Fades from the current alpha toward target, one unit per 16 ms from now.
    void StartFade(uint32_t target);
    // Sets the current alpha from the time since the fade began; the draw
    // pass calls it once per frame, so the speed does not depend on how often
    // the colour is asked for.
    void StepFade(uint32_t now);
    void StepFadeTree(uint32_t now);

    // ---- Drawing into the canvas (GDI colours 0x00BBGGRR) --------------------
    void ClearDC(uint32_t colour);
    // Pixel rectangle (right and bottom exclusive), unclipped; null: the whole canvas.
    void FillRect(uint32_t colour, const int* ltrb = nullptr);
    void FillBox(int bx, int by, int w, int h, uint32_t colour);
    void DrawRect(int bx, int by, int w, int h, uint32_t colour);
    void DrawRoundBoxFrame(int bx, int by, int w, int h, uint32_t colour);
    void DrawRoundBox(int bx, int by, int w, int h, uint32_t colour);
    void DrawBitmap(int bx, int by, CBitmapRes* bitmap, bool keyed);
    void DrawBitmapPart(int bx, int by, int w, int h, CBitmapRes* bitmap, bool keyed);
    void DrawBitmapFrame(int tintKind, int bx, int by, CBitmapRes* bitmap, bool keyed, bool rebuild);

    // Texts in the text code page; length 0 means the whole text.
    void TextOut(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour, bool bold,
                 bool italic);
    int GetTextWidth(const char* text, int length, int face, int size, bool bold, bool italic);
    int GetTextHeight(const char* text, int length, int face, int size, bool bold, bool italic);
    void GetTextExtent(tal::platform::TextSize& out, const char* text, int length, int face, int size, bool bold,
                       bool italic);
    // A line's top y raised, up to the box's top, when the font's cell would
    // run past the bottom of a box `boxHeight` high: descenders stay inside.
    int FitTextTop(int ty, int boxHeight, int face, int size);
    void DrawTextCentered(int tx, int ty, const char* text, int areaWidth, int face, int size, uint32_t colour,
                          bool bold);
    void DrawTextRight(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour,
                       bool bold);
    void DrawTextShadow(int tx, int ty, const char* text, int length, uint32_t colour, uint32_t shadow, int face,
                        int size, bool bold);
    void DrawTextBold(int tx, int ty, const char* text, uint32_t colour, uint32_t second, int length, int face,
                      int size);
    void DrawTextOutlined(int tx, int ty, const char* text, int length, uint32_t colour, uint32_t outline, int face,
                          int size, bool bold, bool italic);
    void DrawTextOutlinedCentered(int tx, int ty, const char* text, int areaWidth, int length, uint32_t colour,
                                  uint32_t outline, int face, int size, bool bold);
    void DrawTextOutlinedRight(int tx, int ty, const char* text, int length, uint32_t colour, uint32_t outline,
                               int face, int size, bool bold);
    void DrawTextOutlinedShifted(int tx, int ty, const char* text, int length, uint32_t colour, uint32_t outline,
                                 int face, int size, bool bold);
    void DrawTextOpaque(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour,
                        uint32_t background);
    // The sum of the single characters' heights (the vertical text's length).
    int GetTextWidthNoCodes(const char* text, int length, int face, int size, bool bold);
    void DrawVerticalText(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour);

    // ---- Colour-coded text: "^RRGGBB" colours, "^b" / "^/b" bold switches ---------
    // The hex test ('^' and six hexadecimal digits inside the range) finds
    // codes for stripping and piecewise drawing; the character-by-character
    // operations read them with the base-16 number reader instead.
    static const char* FindColorCode(const char* begin, const char* end);
    static const char* ParseColorCode(const char* p, uint32_t& colour);
    static std::string StripColorCodes(const std::string& text);
    static std::string StripColorCodesKeepEscape(const char* text, int length);
    int DrawColorCodeTextAt(const char* text, int length, int face, int size, bool bold);
    void DrawColorCodeTextShadow(int tx, int ty, const char* text, int length, uint32_t& colour, int face, int size,
                                 bool shadow);
    void DrawColorCodeTextOutlined(int tx, int ty, const char* text, int length, uint32_t& colour,
                                   uint32_t outline, int face, int size, bool bold);
    int GetColorTextWidth(const char* text, int face, int size, int style);
    // alignment 2: the line ends at tx; 6: centred in width.
    void DrawColorTextLine(int tx, int ty, const char* line, int lineWidth, int alignment, int face, int size,
                           uint32_t colour, int style);
    int DrawWrappedColorText(int tx, int ty, const char* text, int wrapWidth, int gap, int alignment, int face,
                             int size, uint32_t colour, int style);

    // ---- Line breaking and cutting (widths are sums of single characters) ----------
    std::vector<int> WrapTextToLines(const char* text, std::vector<std::string>& lines, int wrapWidth, int face,
                                     int size, int style);
    std::vector<int> WrapColorTextToLines(const char* text, std::vector<std::string>& lines, int wrapWidth,
                                          int face, int size, int style);
    void DrawColorCodeText(const char* text, std::vector<std::string>& lines, int wrapWidth);
    void WordWrapText(const char* text, std::vector<std::string>& lines, std::vector<bool>& breaks,
                      int wrapWidth);
    static const char* CutTextToBytes(const char* text, int n);
    std::string EllipsizeTextWide(const char* text, int maxWidth);
    std::string MakeDisplayText(const char* text, int maxWidth, int face, int size, int style);

    // ---- Link markup: <ITEM>, <NAVI>, <QUEST>, <TIPBOX>, <URL>, <INFO> --------------
    struct LinkRecord {
        int32_t position = 0;  // byte offset of the visible text in the shown text
        int32_t callerA = 0;
        int32_t callerB = 0;
        std::string visible;
        std::string info;
    };
    static std::string StripTag(const std::string& text, const std::string& open, const std::string& close);
    static std::string StripItemTag(const std::string& text);
    static std::string StripNaviTag(const std::string& text);
    static std::string StripQuestTag(const std::string& text);
    static std::string StripTipboxTag(const std::string& text);
    static std::string StripUrlTag(const std::string& text);
    static std::string StripInfoTag(const std::string& text);
    static bool HasLinkTags(const std::string& text);
    static void CollectTagLinks(const std::string& text, const std::string& open, const std::string& close,
                                std::vector<LinkRecord>& records);
    static void CollectNaviLinks(const std::string& text, std::vector<LinkRecord>& records);
    static void CollectTipboxLinks(const std::string& text, std::vector<LinkRecord>& records);
    static void CollectUrlLinks(const std::string& text, std::vector<LinkRecord>& records);

    // ---- Small text utilities (default font: face 0, size 12, regular) -------------
    int GetStringWidth(const std::string& text, int length);
    // True when the text was broken into several lines.
    bool WrapToLineList(const char* text, int length, int maxWidth, std::vector<std::string>& lines);
    int HalfSpare(const char* text, int face, int size, int c, int d);
    std::string EllipsizeToWidth(int maxWidth, const char* text, int face, int size, bool bold);

    // ---- Fields, in the order the window keeps them ------------------------------
    UIWindow* parent = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    CDCBitmap* canvas = nullptr;  // owned
    int32_t shown = 1;
    int32_t windowId = kNoId;
    int32_t state = 0;
    int32_t value = 0;
    uint32_t targetAlpha = 255;
    uint32_t fadeStart = 0;
    uint32_t curAlpha = 255;
    uint8_t opaqueText = 0;
    uint32_t textBkColor = 0;
    int32_t drawLayer = 4;
    std::list<UIWindow*> children;  // owned; the last is on top
    int32_t dirty = 1;
    std::vector<RPQuad*> directPrims;
    std::vector<uint8_t> spare;
    int32_t serial = 0;
    uint8_t drawMode = 0;
    // The alpha the current fade started from.
    uint32_t fadeFrom = 255;

private:
    // The canvas's text work: font, colour, draw or measure.
    void TextOp(int tx, int ty, const char* text, int length, int face, int size, uint32_t colour, bool bold,
                bool italic, int bkMode, uint32_t bkColour);
};

// A weak reference: answers the window only while that very window lives
// (serial numbers never repeat), so a handler that may see its own window
// deleted during a modal box can tell.
class UIWindowHandle {
public:
    UIWindowHandle() = default;
    explicit UIWindowHandle(const UIWindow* window);
    UIWindow* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    int Serial() const { return serial_; }

private:
    int serial_ = 0;
};

// The live window of a serial number, or null.
UIWindow* FindLiveWindow(int serial);
