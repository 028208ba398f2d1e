#pragma once
// An NPC of a player-character job: drawn from character parts by a
// composer it fills from its appear messages, through the world camera.
#include "actor/CNpc.h"

#include <memory>

class CCharacterRender;

class CCharacterNpc : public CNpc {
public:
    CCharacterNpc();
    ~CCharacterNpc() override;

    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;

    CCharacterRender* Composer() const { return characterRender.get(); }

private:
    // Word offsets of the look fields in the stand (A) and walk (B) records.
    struct LookLayout {
        int head, bottom, top, middle, headPalette, bodyPalette, robe, costume;
    };
    void Fill(const int32_t* words, const LookLayout& layout);

    std::unique_ptr<CCharacterRender> characterRender;
};
