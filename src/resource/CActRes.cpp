/*
 * Loads sprite actions and answers lookups in them. Load reads the nested counts of actions,
 * motions and clips in file order, with the version deciding which fields each record has, then
 * the event names and the delays. Clip positions are converted while reading, using an image size
 * taken from the file or, in older versions, from the sister sprite fetched through the resource
 * manager. The lookups replace an index out of range by a shared default or the first motion, so
 * callers get a usable pointer or reference without a check.
 */
#include "resource/CActRes.h"

#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t kActMagic = 0x4341;  // "AC"
// Magic, version and action count take 6 of these bytes; Load skips the other 10.
constexpr size_t kActHeaderSize = 16;
// Two ranges of four 32-bit values and the clip count: the least a motion can take in any version.
constexpr size_t kRectsAndClipCount = 32 + 4;

// Must match the reads in Load field by field. The base is x, y, sprite index and flags, 16 bytes;
// 0x200 adds colour, one scale, angle and sprite type for 32; 0x204 adds a second scale for 36;
// 0x205 adds width and height for 44.
size_t ClipRecordSize(uint16_t version) {
    if (version < 0x200) return 16;
    if (version < 0x204) return 32;
    return version >= 0x205 ? 36 + 8 : 36;
}

// (v - (size / 2 + size % 2) x scale) / scale in floats, truncated toward
// zero; false where the result is no number or does not fit (a scale of 0),
// and the position then stays as read.
bool Anchored(int32_t v, uint32_t size, float scale, int32_t& out) {
    // Half the size, rounded up. With v 10, size 5 and scale 2, half is 3 and the result (10 - 6)
    // / 2 = 2.
    const float half = static_cast<float>(size / 2 + size % 2);
    const float r = (static_cast<float>(v) - half * scale) / scale;
    // The limits are the nearest floats outside the int32_t range: -2147483648 itself still
    // passes, and 2147483648 does not. Casting a value beyond them would be undefined.
    if (!std::isfinite(r) || r <= -2147483904.0f || r >= 2147483648.0f) return false;
    out = static_cast<int32_t>(r);
    return true;
}

}  // namespace

// The cast turns a negative index into a large one, so a single comparison catches both ends. The
// lookups below use the same test.
const CActClip* CActMotion::GetClip(int index) const {
    if (static_cast<unsigned>(index) >= clips.size()) return &CActRes::DefaultClip();
    return &clips[static_cast<size_t>(index)];
}

// Keeps the declared count but caps the storage: n = 1500 gives clipCount 1500 and 1000 clips. It
// also drops the attach points, so it must run before those are filled in.
void CActMotion::SetClipCount(int n) {
    eventId = -1;
    clipCount = n;
    clips.assign(static_cast<size_t>(std::clamp(n, 0, kMaxClips)), CActClip{});
    attachPoints.clear();
    attachCount = 0;
}

// Built on first use and kept until the process ends, so the address may be handed out freely; the
// same holds for the two defaults below.
const CActAction& CActRes::EmptyAction() {
    static const CActAction empty;
    return empty;
}

const CActMotion& CActRes::EmptyMotion() {
    static const CActMotion empty;
    return empty;
}

const CActClip& CActRes::DefaultClip() {
    static const CActClip clip;
    return clip;
}

CRes* CActRes::Clone() { return new CActRes; }

void CActRes::Reset() {
    actions.clear();
    eventNames.clear();
}

// The resize fills only entries it adds: with 3 delays present and n = 5, the first 3 keep their
// values and the last 2 become 4.0.
void CActRes::SetActionCount(int n) {
    Reset();
    n = std::max(n, 0);
    actions.resize(static_cast<size_t>(n));
    delays.resize(static_cast<size_t>(n), kDefaultDelay);
}

const CActAction* CActRes::GetAction(int action) const {
    if (static_cast<unsigned>(action) >= actions.size()) return &EmptyAction();
    return &actions[static_cast<size_t>(action)];
}

const CActMotion* CActRes::GetMotion(int action, int index) const {
    const CActAction* motions = GetAction(action);
    // Tested first, because front() on an empty vector is undefined.
    if (motions->empty()) return &EmptyMotion();
    if (static_cast<unsigned>(index) >= motions->size()) return &motions->front();
    return &(*motions)[static_cast<size_t>(index)];
}

// An empty action counts as 1, which matches the single empty motion GetMotion gives for it.
int CActRes::GetMotionCount(int action) const {
    return std::max(static_cast<int>(GetAction(action)->size()), 1);
}

float CActRes::GetDelay(int action) const {
    if (static_cast<unsigned>(action) >= delays.size()) return kDefaultDelay;
    return delays[static_cast<size_t>(action)];
}

const std::string& CActRes::GetEventName(int index) const {
    static const std::string none;
    if (static_cast<unsigned>(index) >= eventNames.size()) return none;
    return eventNames[static_cast<size_t>(index)];
}

bool CActRes::Load(const char* path) {
    const std::string name = path ? path : "";
    CFile file;
    if (!path || !file.Open(path, 0, true, false)) {
        tal::ErrorMsg("Cannot find File : " + name, 0);
        return false;
    }
    tal::ByteReader r(file.Data(), file.Size());
    const uint16_t magic = r.U16();
    const uint16_t fileVersion = r.U16();
    const uint16_t actionCount = r.U16();
    if (!r.Ok() || magic != kActMagic) {
        tal::ErrorMsg("Illegal file format", 0);
        tal::ErrorMsg(name, 0);
        return false;
    }
    // Replaces the last four characters, so "a/b.act" becomes "a/b.spr". A shorter name is dropped
    // whole, which avoids a wrapped length.
    const std::string sister = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) + ".spr";
    if (fileVersion > kNewestVersion) {
        tal::ErrorMsg("Unsupported Version. Content may be corrupted", 0);
        return false;
    }
    auto refuse = [&](const std::string& what) {
        tal::ReportBrokenFile("Act", name, what);
        Reset();
        return false;
    };
    // Every count is checked against the bytes its records need, so that a
    // damaged count neither reads beyond the file nor allocates beyond it.
    auto fits = [&r](uint64_t count, size_t recordSize) { return r.Ok() && count <= r.Remaining() / recordSize; };
    // Each action needs at least the 4 bytes of its motion count.
    if (!r.Skip(kActHeaderSize - 6) || !fits(actionCount, 4)) return refuse("truncated header or actions");

    SetActionCount(actionCount);
    const size_t clipSize = ClipRecordSize(fileVersion);
    // The sister sprite, fetched on the first clip that needs it.
    bool spriteAsked = false;
    // Null also after a failed fetch; spriteAsked, not this pointer, keeps the fetch from being
    // repeated for every clip.
    CSprRes* sprite = nullptr;

    for (CActAction& action : actions) {
        const uint32_t motionCount = r.U32();
        if (!fits(motionCount, kRectsAndClipCount)) return refuse("motion count beyond the file");
        action.resize(motionCount);
        for (CActMotion& motion : action) {
            int32_t range1[4], range2[4];
            for (int32_t& v : range1) v = r.I32();
            for (int32_t& v : range2) v = r.I32();
            const uint32_t clipCount = r.U32();
            if (!fits(clipCount, clipSize)) return refuse("clip count beyond the file");
            // Resets eventId to -1, which is what motions of versions before 0x200 keep, since
            // their files hold none.
            motion.SetClipCount(static_cast<int>(clipCount));
            std::copy(std::begin(range1), std::end(range1), motion.range1);
            std::copy(std::begin(range2), std::end(range2), motion.range2);
            maxClipCount = std::max(maxClipCount, static_cast<int32_t>(clipCount));

            for (uint32_t i = 0; i < clipCount; ++i) {
                CActClip clip;
                clip.x = r.I32();
                clip.y = r.I32();
                clip.spriteIndex = r.I32();
                clip.flags = r.U32();
                uint32_t fullW = 0, fullH = 0;
                bool sizeKnown = false;
                if (fileVersion >= 0x200) {
                    for (uint8_t& c : clip.colour) c = r.U8();
                    clip.scaleX = r.F32();
                    // Before 0x204 a single scale serves both axes.
                    clip.scaleY = fileVersion >= 0x204 ? r.F32() : clip.scaleX;
                    clip.angle = r.I32();
                    clip.spriteType = r.I32();
                    if (fileVersion >= 0x205) {
                        fullW = r.U32();
                        fullH = r.U32();
                        sizeKnown = true;
                    }
                }
                // Clips beyond the fixed table are read to stay in step, not kept.
                if (i >= static_cast<uint32_t>(CActMotion::kMaxClips)) continue;
                // Positions from versions before 0x200 stay as read, and a clip without an image
                // has no size to adjust by.
                if (fileVersion >= 0x200 && clip.spriteIndex != -1) {
                    if (!sizeKnown) {
                        if (!spriteAsked) {
                            spriteAsked = true;
                            // The cast also gives null when the resource found is not a sprite;
                            // clips then keep the position read.
                            sprite = dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get(sister.c_str()));
                        }
                        if (const CSprImage* image = sprite ? sprite->GetImage(clip.spriteType, clip.spriteIndex)
                                                            : nullptr) {
                            // A negative size would wrap to a huge unsigned value, so it becomes
                            // 0.
                            fullW = static_cast<uint32_t>(std::max(image->ScreenWidth(), 0));
                            fullH = static_cast<uint32_t>(std::max(image->ScreenHeight(), 0));
                            sizeKnown = true;
                        }
                    }
                    if (sizeKnown) {
                        int32_t x = clip.x, y = clip.y;
                        // Both results go to temporaries, so the clip moves on both axes or on
                        // neither.
                        if (Anchored(clip.x, fullW, clip.scaleX, x) && Anchored(clip.y, fullH, clip.scaleY, y)) {
                            clip.x = x;
                            clip.y = y;
                        }
                    }
                }
                motion.clips[i] = clip;
            }

            if (fileVersion >= 0x200) {
                const int32_t eventId = r.I32();
                // Version 0x200 stores an id but has no event name list, which starts with 0x201;
                // the value is read to stay in step and dropped.
                motion.eventId = fileVersion == 0x200 ? -1 : eventId;
            }
            if (fileVersion >= 0x203) {
                const uint32_t attachCount = r.U32();
                // Four skipped bytes and three 32-bit values make the 16 of each record.
                if (!fits(attachCount, 16)) return refuse("attach count beyond the file");
                motion.attachCount = static_cast<int32_t>(attachCount);
                motion.attachPoints.resize(attachCount);
                for (CActAttach& point : motion.attachPoints) {
                    r.Skip(4);
                    point.x = r.I32();
                    point.y = r.I32();
                    point.attribute = r.I32();
                }
            }
            if (!r.Ok()) return refuse("motion truncated");
        }
    }

    if (fileVersion >= 0x201) {
        const uint32_t eventCount = r.U32();
        if (!fits(eventCount, kEventNameSize)) return refuse("event count beyond the file");
        eventNames.reserve(eventCount);
        for (uint32_t i = 0; i < eventCount; ++i) eventNames.push_back(r.FixedString(kEventNameSize));
    }
    if (fileVersion >= 0x202) {
        // SetActionCount sized delays to actionCount, so the index stays within it.
        for (uint16_t i = 0; i < actionCount; ++i) delays[i] = r.F32();
        if (!r.Ok()) return refuse("delays truncated");
    }
    // Stored last, so a refused file leaves the previous value.
    version = fileVersion;
    file.Close();
    return true;
}
