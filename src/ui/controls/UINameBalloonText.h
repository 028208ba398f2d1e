#pragma once
// The name plate under a character: its name card in one to three lines with
// an outline, beside its emblem or picture (optionally framed) or the mark of
// a boss or an MVP monster. It never takes the pointer.
#include "ui/controls/CActorNameCard.h"
#include "ui/controls/UIBalloonText.h"

#include <cstdint>
#include <string>

class CBitmapRes;

// The name font and plate style of a service: 13 pixels bold in the short
// style for services 0 and 6, 12 pixels plain in the long style elsewhere.
struct NamePlateStyle {
    int32_t height = 12;
    bool bold = false;
    bool shortStyle = false;
};
NamePlateStyle NamePlateStyleOf(int serviceType);

class UINameBalloonText : public UIBalloonText {
public:
    static constexpr int kBoss = 1;
    static constexpr int kMvp = 2;

    UINameBalloonText() { flagByte = 0; }
    void OnProcess() override;
    void OnDraw() override;

    // 48
    virtual void SetPicture(const std::string& name, int frame);
    // 49
    virtual void SetNameCard(const CActorNameCard& card, bool cutAtHash, int monster);
    // 50
    virtual void SetSingleName(const std::string& text);

    std::string pictureName;
    int32_t textWidth = 0;
    uint8_t monsterKind = 0;
    uint8_t frameFlag = 0;

protected:
    NamePlateStyle Style() const;
    int NameHeight();
    // The picture to draw and whether it is an emblem; null when none loads.
    CBitmapRes* LoadPicture(bool& emblem) const;
    int WidestLine();
};
