#pragma once
// The character choice for server integration (127): every character of the
// account stands as a figure with a check box; the kept ones (nine at most)
// go to the server in 0x028C, the others are deleted there.
#include "ui/controls/UIBalloonText.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;

// The details of the figure under the pointer, label and value per row.
class UICharInfoBalloonText : public UITransBalloonText {
public:
    ~UICharInfoBalloonText() override = default;
    void OnDraw() override;
};

// One figure: its foot point and the files its parts are drawn from.
struct CharSlotView {
    int x = 0, y = 0;
    std::array<std::string, 5> actNames;  // body, head, headgear at 82, at 80, at 76
    std::array<std::string, 5> sprNames;
    std::string imfName;
    int headPalette = 0, bodyPalette = 0;
    std::string hairPalName, bodyPalName;
    int action = 0, motion = 0, direction = 0;
    int job = 0;
    int garment = 0;
};

class UISelCharForUServerWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 127;
    static constexpr int kMaxSlots = 18;
    static constexpr int kMaxKept = 9;
    static constexpr int kOkId = 169;
    static constexpr int kCheckBoxId = 198;
    static constexpr uint16_t kKeepRequest = 0x028C;
    static constexpr size_t kRecordSize = 155;

    ~UISelCharForUServerWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnMouseMove(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Motion frame of action of the robe's figure at (x, y): as a screen quad
    // scaled by the job's size, or into the canvas. Nothing for robe < 1 or a
    // robe whose sprite, action or clip image is missing.
    void DrawRobe(int job, int sex, int robe, int rx, int ry, bool asQuad, int action, int frame);
    void ShowCharInfo(int px, int py, int colourWord);

    // The characters the window holds: the received count, at most 18.
    static int SlotCount(int received);
    static int ColumnsFor(int count) { return count > 12 ? 9 : 6; }
    // 46 bytes: the account and up to nine character ids, the rest 0. Empty
    // for no id; ids past the ninth are not sent.
    static std::vector<uint8_t> BuildKeepRequest(uint32_t accountId, const std::vector<int32_t>& charIds);
    // The login mode's record of a slot, or null.
    static const uint8_t* RecordOf(int slot);

    std::array<CharSlotView, kMaxSlots> views{};
    std::array<int32_t, kMaxSlots> empty{};
    std::array<int16_t, kMaxSlots> headgearMid{};
    uint32_t createdAt = 0;
    std::array<UICheckBox*, kMaxSlots> checkBoxes{};
    UIBitmapButton* okButton = nullptr;
    UIWindowHandle balloon;
    std::vector<std::string> balloonLines;
    int ticked = 0;
    int columns = 6;
    int count = 0;

private:
    void PrepareSlot(int slot, const uint8_t* record);
    void DrawFigure(int slot);
    void Confirm();
};
