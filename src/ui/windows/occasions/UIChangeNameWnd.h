#pragma once
// The character rename window (128), opened from the character selection:
// the new name is checked, confirmed and sent as 0x08FC.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIBitmapEditCtrl;

class UIChangeNameWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 128;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kMsgRecord = 34;
    static constexpr uint16_t kRenameRequest = 0x08FC;
    static constexpr size_t kRecordSize = 155;
    static constexpr size_t kNameBytes = 24;

    // What the checks say of a typed name: the messages shown in order (none
    // when it passes), whether the edit is emptied, and whether it stops
    // without a word.
    struct NameVerdict {
        std::vector<int> messages;
        bool clearEdit = false;
        bool silent = false;
        bool Passes() const { return messages.empty() && !silent; }
    };
    // serviceType 1 takes only ASCII; the width is counted in codePage.
    static NameVerdict CheckName(const std::string& name, int serviceType, int codePage);
    // True when the name's width, a two-byte character counting 2 and a lead
    // byte without its second half 0, is below the limit. Code page 949,
    // walked locally: the process's own code page is left alone.
    static bool IsNameShortEnough(std::string text, int limit);
    // Names the service keeps for itself; refused without a message.
    static bool IsReservedName(const std::string& name);
    // The 30-byte request; empty for a name of 24 bytes or more.
    static std::vector<uint8_t> BuildRenameRequest(int32_t charId, const std::string& name);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIBitmapButton* okButton = nullptr;
    UIBitmapButton* cancelButton = nullptr;
    UIBitmapEditCtrl* nameEdit = nullptr;
    std::array<uint8_t, kRecordSize> record{};   // given by message 34
    std::array<uint8_t, kRecordSize> renamed{};  // the record with the new name
    bool hasRecord = false;

private:
    void Rename();
};
