#pragma once
// The trade request box (window 32) and the base of the invitation boxes: an
// ok / cancel pair under the text. A box opens with its own message, shows
// "(" name ")" and its question, and answers through the game mode.
#include "ui/windows/common/UIChooseSellBuyWnd.h"

#include <span>

struct UIWndInfo;

class UIExchangeAcceptWnd : public UIChooseSellBuyWnd {
public:
    static constexpr int kWindowId = 32;
    static constexpr int kOpen = 50;
    static constexpr int kLayout = 34;
    static constexpr int kSecondLineChars = 138;
    static constexpr uint16_t kGroupBeginTag = 21650;

    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;
    void StoreInfo() override;

    // The trade request's second line: "PN : " and the number's letter code,
    // then the level; service 6 leaves out the code, 12 writes "Nv.".
    static std::string SecondLine(uint32_t number, int level, int serviceType);
    // The number's decimal digits from the hundred-millions place down, each
    // as a letter; leading zeros left out.
    static std::string LetterCode(uint32_t number);
    // "(" + name + ")" + the text of the message.
    static std::string Bracketed(const std::string& name, int message);

    UIWndInfo* layout = nullptr;
    std::string shownName;  // the name the box put into its text

protected:
    void MakeButtons() override;
    // The message that opens the box, what it shows, and its two answers.
    virtual int OpeningMessage() const { return kOpen; }
    virtual void Open(intptr_t a, intptr_t b, intptr_t c);
    virtual void Answer(bool ok);
    virtual bool RecordsClick() const { return true; }
    // Message 123; this box's and the group's record by default.
    virtual void Restore(std::span<const uint8_t> payload);
    // The name record of the group: the shown text less its "(" and less
    // the bytes of ")" and the trade question, never negative.
    std::string GroupNameRecord() const;
    // The box's own id (the factory's, or this class's when made directly).
    int BoxId() const;
    void CloseBox() const;
};

namespace tal::ui {
// A message with three arguments to the current mode; 0 outside the game mode.
int AcceptModeMsg(int msg, intptr_t a, intptr_t b = 0, intptr_t c = 0);
}  // namespace tal::ui
