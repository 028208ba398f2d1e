#pragma once
// What a probe revealed of one monster (window 77): its name, level, HP,
// defences, size, race, element, its resistance to nine elements and its
// picture. Every request makes a new window, each keeping the record of the
// packet it was given.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIMonsterInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 77;
    static constexpr int kOkId = 169;
    static constexpr int kMsgFill = 79;
    static constexpr int kRecordSize = 29;
    static constexpr int kNameWidth = 100;

    // The record's fields as the packet carries them.
    struct Values {
        int16_t classId = 0;
        int16_t level = 0;
        int16_t size = 0;
        int32_t hp = 0;
        int16_t defence = 0;
        int16_t race = 0;
        int16_t magicDefence = 0;
        int16_t element = 0;
        std::array<uint8_t, 9> resist{};
    };

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    Values ReadValues() const;
    // The target's name, or without one the class's display name; cut at
    // its first "#".
    std::string FullName() const;
    // The texts drawn for a size, race and element; empty for values outside their lists.
    static std::string SizeText(int size);
    static std::string RaceText(int race);
    static std::string ElementText(int element);

    // A 70 x 16 box with "name:value" centred in it.
    void DrawValueBox(int bx, int by, const char* name, int value, uint32_t border, uint32_t fill);

    std::array<uint8_t, kRecordSize> record{};
    uint32_t targetId = 0;
};
