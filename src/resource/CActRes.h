#pragma once
// Sprite actions (".act"): actions of motions (animation frames)
// of clips, each placing one image of the sister sprite, with sound events,
// attach points and per-action frame delays.
#include "resource/CRes.h"

#include <cstdint>
#include <string>
#include <vector>

// One sprite image placed in a motion.
struct CActClip {
    // Offset of the image's top-left corner from the anchor, in image pixels.
    int32_t x = 0;
    int32_t y = 0;
    // Index in the sprite's image list spriteType; -1 draws nothing.
    int32_t spriteIndex = -1;
    // Bit 0: mirrored left to right.
    uint32_t flags = 0;
    // Red, green, blue, alpha; multiplied into the drawn colour.
    uint8_t colour[4] = {255, 255, 255, 255};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Degrees, added to the object's angle.
    int32_t angle = 0;
    // 0 palette-indexed, 1 true-colour (CSprRes::images).
    int32_t spriteType = 0;
};

// An attach point; layers align by their first points of equal attribute.
struct CActAttach {
    int32_t x = 0;
    int32_t y = 0;
    int32_t attribute = 0;
};

// One frame of an action.
struct CActMotion {
    static constexpr int kMaxClips = 1000;

    // The clip, or the shared default clip when index is not below clips.size().
    const CActClip* GetClip(int index) const;
    // eventId -1, clipCount n, clips sized to n but at most kMaxClips, no attach points.
    void SetClipCount(int n);

    int32_t range1[4] = {};
    int32_t range2[4] = {};
    std::vector<CActClip> clips;
    // As declared in the file (may exceed clips.size(); GetClip answers the default clip).
    int32_t clipCount = 0;
    // Index into CActRes::eventNames; -1 for none.
    int32_t eventId = 0;
    std::vector<CActAttach> attachPoints;
    int32_t attachCount = 0;
};

using CActAction = std::vector<CActMotion>;

class CActRes : public CRes {
public:
    static constexpr uint16_t kNewestVersion = 0x205;
    static constexpr float kDefaultDelay = 4.0f;
    // Bytes of an event name field.
    static constexpr int kEventNameSize = 40;

    CActRes() = default;
    ~CActRes() override = default;

    CRes* Clone() override;
    bool Load(const char* path) override;
    // Empties actions and eventNames; delays and maxClipCount stay.
    void Reset() override;

    // Never null: the action's motions, or the shared empty action.
    const CActAction* GetAction(int action) const;
    // Never null: the motion; an index out of range gives the first motion;
    // an action without motions (or out of range) the shared empty motion.
    const CActMotion* GetMotion(int action, int index) const;
    // Never less than 1.
    int GetMotionCount(int action) const;
    // 4.0 when action is out of range.
    float GetDelay(int action) const;
    // "" when index is out of range.
    const std::string& GetEventName(int index) const;
    int GetActionCount() const { return static_cast<int>(actions.size()); }

    // Reset, then n empty actions; delays sized to n, new entries 4.0.
    void SetActionCount(int n);

    // The shared defaults, one object each for the whole process.
    static const CActAction& EmptyAction();
    static const CActMotion& EmptyMotion();
    static const CActClip& DefaultClip();

    std::vector<CActAction> actions;
    // Largest clip count declared by any motion read so far.
    int32_t maxClipCount = 0;
    std::vector<std::string> eventNames;
    std::vector<float> delays;
    // The file's version (ours: for inspection tools).
    uint16_t version = 0;
};
