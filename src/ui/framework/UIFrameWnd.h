#pragma once
// The draggable framed window, base of almost every game window: a press
// anywhere on it starts a drag that fades it to half opacity, every placement
// snaps it to the screen's and other windows' edges, and the default and
// cancel messages press two configurable controls.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class CActRes;
struct ItemInfo;
struct PreviewLooks;
class CSprRes;
struct CActMotion;

class UIFrameWnd : public UIWindow {
public:
    static constexpr uint32_t kDragAlpha = 128;

    explicit UIFrameWnd(uint8_t drawMode = 0) : UIWindow(drawMode) {}
    ~UIFrameWnd() override = default;

    bool RaiseOnClick() override { return true; }
    void Move(int newX, int newY) override;
    void SaveDragOrigin() override;
    void MoveDelta(int dx, int dy) override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int, int) override {}
    void OnLBtnUp(int px, int py) override;
    void AdjustPosition() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override { return {}; }
    int GetWindowKind() override { return 1; }

    // Kind 900 into a replay being recorded; 0 when nothing is written.
    int RecordWindowEvent(int32_t a, int32_t b, int32_t c, int32_t d);

    // A filled triangle (winding fill) in a GDI colour.
    void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour);
    // The currency's unit, written after an amount wherever one is shown.
    static constexpr const char* kMoneyUnit = "Florin";
    // The amount's text in the colours of its band, face 0, size 12.
    void DrawMoney(int32_t amount, const char* text, int tx, int ty);
    // second is -1 (as unsigned) for a band without a second colour.
    static void GetMoneyColor(int64_t amount, uint32_t& main, uint32_t& second);
    // The text itself when it fits, else whole characters and "..." in a
    // buffer that the next call overwrites; the text itself when not even
    // one character fits.
    static const char* EllipsizeText(const char* text, int maxWidth, int face, int size, int style);

    // ---- Chrome: tiled from the interface pictures into the canvas ----------------
    // Widths and heights of 0 mean the window's. Each returns its middle tile's height.
    int DrawTitleBar(bool systemMark, const char* title, int w = 0);
    int DrawButtonBar(int variant, int w, int rows);
    void DrawBody(int top, int w, const char* bitmapName);
    void DrawSysBox(int bx, int by, int w, int h);
    // prefix null: the standard pieces; w or h of 0 or less: the window's.
    void DrawSysBoxEx(const char* prefix, int bx, int by, int w, int h, bool tiled);
    void DrawSysBoxFilled(const char* prefix, int bx, int by, int w, int h, uint32_t colour, bool useColour);
    void DrawComparisonSysBox(int bx, int by, int w, int h);
    void DrawItemWinFrame();
    void DrawItemWinFrameNoBar();
    void DrawItemWinMid(int bx, int by);
    // entries: a list of 16-byte entries; answers the second line's y, 0 for none.
    int DrawItemWinSlotRow(size_t entries, int row);
    void FillItemWinPanel(int bx, int by);
    void DrawTabStrip(int selected);
    void DrawSingleTab();
    void MakeTextureTitleBar(bool systemMark, const char* title, bool withTitle);
    void ClearToColorKey();

    // ---- Item icons ------------------------------------------------------------------
    // A card colour (0xRRGGBB) as the GDI colour names are drawn in.
    static uint32_t CardColourGdi(uint32_t rgb);
    void DrawItemIconOfName(int ix, int iy, const std::string& idText, bool identified);
    void DrawItemIconByName(int ix, int iy, const ItemInfo& item, bool forceIdentified);
    // The count below the icon in black, or over its corner outlined in white.
    void DrawItemCount(int ix, int iy, int count, bool below);
    void DrawItemIconWithCount(int ix, int iy, const ItemInfo& item, bool forceIdentified, bool below);
    // tint 0 grey, 1 red, 2 green, 3 blue.
    void DrawItemIconScaled(int tint, int ix, int iy, const ItemInfo& item, bool identified, bool below);
    void DrawGreyItemIconOfName(int ix, int iy, const std::string& idText, bool identified);
    void DrawItemIconWithCornerCount(int ix, int iy, const ItemInfo& item, bool identified);
    void DrawNewItemMark(int ix, int iy);

    // ---- Item names in coloured pieces (default font, size 12) ------------------------
    // One line; answers the width drawn.
    int DrawItemNameParts(int tx, int ty, const ItemInfo& item, uint32_t colour, int option);
    // Wrapped to a second line ending in "..." when wider than w; answers tx.
    int DrawItemName(int tx, int ty, int w, const ItemInfo& item, int lineSpacing);
    int DrawNamePiecesWrapped(int tx, int ty, int w, const std::vector<int>& ends, const std::string& text,
                              int mainStart, uint32_t mainColour, uint32_t otherColour, int lineSpacing);
    // DrawItemName with "  <count> ..." appended as one more piece in otherColour.
    int DrawItemNameWithCount(int tx, int ty, int w, const ItemInfo& item, uint32_t otherColour, int lineSpacing);
    // One line in the given font, the rest cut with "..." at maxWidth; answers the width drawn.
    int DrawItemNameFitted(int tx, int ty, const ItemInfo& item, int maxWidth, uint32_t colour, int face, int size,
                           int option);

    // ---- Item helpers that reach other windows -----------------------------------------
    // Opens the comparison window for the item id in slotItemIds[slot]; ids 0, 254, 255 are empty.
    void ShowSlotComparison(int slot);
    std::vector<int32_t> slotItemIds;
    // Stands left of the item information (card collection) window when it is open.
    void MoveBesideItemInfo();
    void MoveBesideCardCollection();
    // The inventory item's name and count as a balloon at the window-relative point.
    void ShowInventoryItemBalloon(int px, int py, int index);

    // ---- Sprite figures fitted into a box ---------------------------------------------
    // Where the motion's figure stands in a box of bw x bh and at what scale
    // (only ever shrunk, centred); false, outputs untouched, without a first
    // clip with an image.
    static bool FitSpriteFrame(const CActMotion* motion, const CSprRes* sprite, int bw, int bh, int& ox, int& oy,
                               float& scale);
    // The motion shown at now: all motions once per period (0 or less: the first).
    static int SpriteFrameIndex(int motions, int period, uint32_t now);
    // Action 0's animated figure in the canvas box, over a backdrop centred on
    // the figure's origin when one is given.
    void DrawSpriteFrame(const CSprRes* sprite, const CActRes* act, int bx, int by, int bw, int bh, int period,
                         bool fit, CBitmapRes* backdrop);

    // ---- Character figure --------------------------------------------------------------
    // The window's looks at (width / 2 + 1, 149); nothing for a window without looks.
    void DrawCharacterPreview();
    virtual const PreviewLooks* GetPreviewLooks() const { return nullptr; }

    // ---- Standard controls (made through the installed control kit) ------------------
    static constexpr int kCloseId = 186;
    static constexpr int kMinimiseId = 187;
    static constexpr int kOkId = 172;
    static constexpr int kCancelId = 173;
    // right 0: the window's width. Each answers the control, null without a kit.
    UIWindow* MakeBaseButton();
    UIWindow* MakeCloseButton(const char* toolTip, int right = 0);
    UIWindow* MakeMiniButton(const char* toolTip, int right = 0);
    UIWindow* MakeBigCloseButton(const char* toolTip, int right = 0);
    // null for a null base name.
    UIWindow* MakeStateButton(int id, int bx, int by, const char* baseName, const char* toolTip);
    UIWindow* MakeBitmapButton(int id, int bx, int by, const char* baseName, const char* toolTip, bool withPrefix);
    // null pictures: the standard check-box pictures. Checking sends no notice.
    UIWindow* MakeCheckBox(int id, int w, int h, const char* label, int bx, int by, bool checked, const char* toolTip,
                           int fontHeight, const char* fontFace, const char* checkedBitmap = nullptr,
                           const char* uncheckedBitmap = nullptr);
    UIWindow* MakeDefaultCheckBox(int id, int w, int h, const char* label, int bx, int by, bool checked,
                                  const char* toolTip);
    // The window takes the button's size.
    void MakeCaptionButton(int w, const char* caption, int id);
    void MakeLoginTransButtons();
    // The OK (172) and Cancel (173) pair at the bottom right, 24 above the bottom.
    void MakeOkCancelPair(int h);
    void Rebuild(int w, int h);
    // Check box number index of the window's table (a box gone since is skipped).
    void SetIndexedCheck(size_t index, bool checked);
    std::vector<UIWindowHandle> checkBoxes;  // the window's check boxes by index, filled by the window

    int32_t pressX = 0;
    int32_t pressY = 0;
    int32_t dragOriginX = 0;
    int32_t dragOriginY = 0;
    int32_t defaultControlId = kNoId;
    int32_t cancelControlId = kNoId;
};

// The count of an item drawn at (ix, iy) on any window: below the icon in
// black, or over its corner outlined in white (moved right below 1000).
void DrawItemCountOn(UIWindow& window, int ix, int iy, int count, bool below);

