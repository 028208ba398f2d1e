#pragma once
// The small sprite shown over an actor or at a point: emotion bubbles,
// status icons and signs, companion sprites that walk after their owner, a
// thrown object that flies out and back, and the single digits of damage and
// heal numbers. A style number chosen by its creator selects how it is
// placed, follows its owner, animates, fades and ends.
#include "actor/CAbleToMakeEffect.h"

#include <cstddef>
#include <cstdint>

class CMsgEffect : public CAbleToMakeEffect {
public:
    // The pair of file names message 14 may carry: sprite, then action.
    struct SpriteNames {
        const char* spr = nullptr;
        const char* act = nullptr;
    };

    CMsgEffect();
    // A digit of a number, which StartDigit gives its sprites at once: the
    // placeholder's are not looked up.
    struct Digit {};
    explicit CMsgEffect(Digit);
    // The owner is told (message 48) that the object goes.
    ~CMsgEffect() override;
    // A busy map makes and ends thousands of digits a second: their storage
    // is taken from and given back to a free list.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    bool OnProcess() override;
    void PrefetchWaitEnd() const override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;
    // Message 64: a digit of a number notice at the point, with its digit and
    // offset; false for a style that shows no digits. It takes the sprites
    // of a digit started before under the same resource answers (null:
    // looked up by name).
    bool StartDigit(const float point[3], int64_t digit, int64_t offset, const CMsgEffect* first = nullptr);
    // Messages 22 and 50 without the message dispatch, for the many digits
    // a number makes: the owner's id and the style, then the followed object.
    void SetOwnerStyle(uint32_t gid, int32_t newStyle);
    void FollowFrom(const CGameObject* sender);

    uint8_t iconShown = 1;
    // The followed object, by serial (0: none).
    uint64_t owner = 0;
    float drift[3] = {};
    float anchor[3] = {};
    uint32_t ownerGid = 0;
    int32_t ended = 0;
    float walked = 0.0f;
    float baseY = 1.0f;
    float baseX = 1.0f;
    float baseZoom = 1.0f;
    int32_t tickCount = 0;
    int32_t style = 0;
    int32_t digitOffset = 0;
    int32_t frameStepOn = 1;
    int32_t moving = 0;

private:
    CAbleToMakeEffect* Owner() const;
    void FollowOwner();
    // The rules of the companion styles (3, 27, 31) and the thrown object.
    void FollowCompanion(const CAbleToMakeEffect& o, float keep);
    void FollowThrown(const CAbleToMakeEffect& o);
    bool Animate(float t);
    // Frames of 24 ms since the motion started.
    float Age() const;
    void BounceDigit(float t, float spread, float floor, float rate);
    bool StepThrown();
    float GroundHeightAt(float x, float z) const;
};

// The message effects the game mode makes: constructed, appended to the
// world's object list, given the owner id and style, the shown flag, and
// started at the position with their sprite and action (null without a world).
CMsgEffect* LaunchMsgEffect(int kind, const float position[3], uint32_t ownerGid, int shown);
CMsgEffect* LaunchEmotionEffect(const float position[3], int emotion, uint32_t ownerGid);
// The "msg" sign tinted with a colour.
CMsgEffect* LaunchMsgSign(const float position[3], uint32_t colour, uint32_t ownerGid);
