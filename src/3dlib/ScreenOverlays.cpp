/*
 * Draws the extras that lie over the game's frame, by two routes. The badge, time sprites and
 * score board are queued as quads through the drawing functions and wait for the renderer to draw
 * its lists, while on-screen text and the distortion lock the back buffer and change its pixels at
 * once. The settings and progress of the overlays live in g_screenOverlays, which the drawing code
 * itself advances by one step per call, so the speed of the fade and distortion follows the frame
 * rate.
 */
#include "3dlib/ScreenOverlays.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTextDC.h"
#include "3dlib/CTexture.h"
#include "3dlib/ModeDrawing.h"
#include "3dlib/Screenshot.h"
#include "3dlib/renderer/CRenderer.h"
#include "platform/LocalTime.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <vector>

ScreenOverlayState g_screenOverlays;

namespace {

// Names in the service's code page (949).
const char* const kBadgeTexture = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\T_GameGrade.tga";
const char* const kTimeFontAct = "\xC0\xCC\xC6\xD1\xC6\xAE\\TimeFont.act";
const char* const kTimeFontSpr = "\xC0\xCC\xC6\xD1\xC6\xAE\\TimeFont.spr";
const char* const kRankFontAct = "\xC0\xCC\xC6\xD1\xC6\xAE\\RankFont.act";
const char* const kRankFontSpr = "\xC0\xCC\xC6\xD1\xC6\xAE\\RankFont.spr";
const char* const kTeamATexture = "effect\\\xBB\xE7\xC0\xDA" "(A).bmp";
const char* const kTeamBTexture = "effect\\\xB5\xB6\xBC\xF6\xB8\xAE" "(B).bmp";

constexpr float kOverlayRhw = 0.0999f;
constexpr uint32_t kOverlayFlags = RP_BLEND | RP_NOZTEST;  // 0x201
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kTeamBoardColour = 0xCDFFFFFF;
constexpr int kDigitSpacing = 32;

std::atomic<WorldMapFlag3Source> g_worldMapFlag3{nullptr};

// Overlay pictures are kept at full size: the badge's quad takes the
// texture's size.
CTexture* OverlayTexture(const char* name) { return CTexMgr::GetInstance().GetTexture(name, 0, 1); }

template <typename T>
T* Resource(const char* name) {
    // The cast gives null when the resource is of another type, which callers treat as nothing to
    // draw.
    return dynamic_cast<T*>(CResMgr::GetInstance().Get(name));
}

// The units digit at x, the tens digit (when the score has one) 32 pixels to
// its left; higher digits are not shown.
void DrawScoreDigits(int score, int x, int y, const CActRes* act, const CSprRes* spr) {
    // The digit is the action number: 57 draws action 7 at x and action 5 at x - 32.
    tal::DrawActSprite(x, y, act, spr, score % 10, 0, 1.0f, 0.0f, kWhite, kOverlayFlags);
    if (score >= 10)
        tal::DrawActSprite(x - kDigitSpacing, y, act, spr, score / 10 % 10, 0, 1.0f, 0.0f, kWhite, kOverlayFlags);
}

// The screen distortion on the back buffer: rows are replaced band by band,
// from the bottom up, by the last row kept (mode 0) or by it shifted right
// (mode 1); the band size follows the phase.
void ApplyDistortion(CRenderer& renderer) {
    ScreenOverlayState& s = g_screenOverlays;
    // Checked before the lock, so the back buffer is left alone while the effect is off.
    if (!s.screenEffects || s.distortionCount <= 0 || s.distortionMode == 2) return;
    tal::ScreenPixels screen;
    if (!renderer.LockScreen(screen)) return;
    // A phase set beyond 16 would give bands of 0 or fewer rows.
    if (s.distortionPhase < 2 || s.distortionPhase > 16) s.distortionPhase = 2;
    // The band grows and shrinks over a cycle: phases 2, 4, 6, 8, 10, 12, 14, 16 give bands of 2,
    // 4, 6, 8, 10, 8, 6, 4 rows.
    const int band = s.distortionPhase <= 10 ? s.distortionPhase : 20 - s.distortionPhase;
    const size_t pitch = static_cast<size_t>(screen.pitch);
    std::vector<uint8_t> kept(pitch);
    auto row = [&](int i) { return screen.pixels + static_cast<size_t>(i) * pitch; };
    static std::minstd_rand random;
    // The bottom row is kept first because it need not start a band. With 768 rows and a band of
    // 10, rows 766 to 761 repeat row 767 until row 760 is reached and kept in its place.
    std::memcpy(kept.data(), row(screen.height - 1), pitch);
    for (int i = screen.height - 1; i >= 0; --i) {
        if (i % band == 0) {
            std::memcpy(kept.data(), row(i), pitch);
        } else if (s.distortionMode == 0) {
            std::memcpy(row(i), kept.data(), pitch);
        } else if (s.distortionMode == 1) {
            // The shift is 0 to 112 bytes in steps of 16, drawn anew for each row. Limiting it to
            // the pitch keeps the copy length from wrapping below zero; the bytes left of the
            // shift keep their old pixels.
            const size_t shift = std::min<size_t>(16 * (random() % 8), pitch);
            std::memcpy(row(i) + shift, kept.data(), pitch - shift);
        }
    }
    s.distortionPhase = static_cast<int16_t>(s.distortionPhase + 2);
    // Eight frames make one cycle, so a distortionCount of 3 set at phase 2 runs for 24 frames.
    if (s.distortionPhase > 16) {
        s.distortionCount = std::max(s.distortionCount - 1, 0);
        s.distortionPhase = 2;
    }
    renderer.UnlockBackBuffer();
}

}  // namespace

void TextOutOnScreen(int x, int y, const char* text, uint32_t colour) {
    if (!g_renderer || !text || !*text) return;
    tal::ScreenPixels screen;
    if (!g_renderer->LockScreen(screen)) return;
    // The canvas counts its row stride in 32-bit pixels, so another depth or an uneven pitch
    // cannot be described by it. Nothing is drawn then, but the unlock below still runs.
    if (screen.bitCount == 32 && screen.pitch % 4 == 0) {
        // The locked frame is whole 32-bit pixels, suitably aligned.
        tal::platform::PixelCanvas canvas{reinterpret_cast<uint32_t*>(screen.pixels), screen.width, screen.height,
                                          screen.pitch / 4};
        // The context lives only in this block, so it is destroyed before the buffer it points
        // into is unlocked.
        CTextDC dc(canvas);
        dc.SetFont(0, 12, false, false);
        dc.SetTextColor(colour);
        dc.TextOut(x, y, text, static_cast<int>(std::strlen(text)));
    }
    g_renderer->UnlockBackBuffer();
}

void MeasureScreenText(tal::platform::TextSize* out, const char* text, int length, int face, int size, int style) {
    if (!out) return;
    *out = {};
    if (!text || length < 0) return;
    // Never past the terminating zero, whatever length says.
    const size_t bytes = length == 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    if (bytes == 0) return;
    // The text context needs a canvas even for measuring; this single pixel serves as one and must
    // outlive dc.
    uint32_t pixel = 0;
    CTextDC dc(tal::platform::PixelCanvas{&pixel, 1, 1, 1});
    dc.SetFont(face, size, style != 0, false);
    dc.GetTextExtent(text, static_cast<int>(bytes), out);
}

void DrawGameGradeBadge() {
    ScreenOverlayState& s = g_screenOverlays;
    tal::platform::LocalFields now;
    // The fade starts only if a call falls within second 0 of the hour. When the local time cannot
    // be read, a fade already under way still goes on below.
    if (tal::platform::ToLocalFields(tal::platform::TimeNow(), now) && now.minute == 0) {
        if (now.second == 0 && s.badgeState == kBadgeHidden) {
            s.badgeState = kBadgeFadingIn;
            s.badgeLevel = 0;
        } else if (now.second >= 10 && s.badgeState == kBadgeFadingIn) {
            s.badgeState = kBadgeFadingOut;
        }
    }
    if (s.badgeState != kBadgeFadingIn && s.badgeState != kBadgeFadingOut) return;
    CTexture* texture = OverlayTexture(kBadgeTexture);
    // The level sits in a public structure, so it is brought into range before it is stepped and
    // later shifted into the alpha byte.
    s.badgeLevel = std::clamp(s.badgeLevel, 0, kBadgeMaxLevel);
    if (s.badgeState == kBadgeFadingIn) {
        // One step per call, so full strength takes 220 calls; the level then holds until the
        // state changes.
        if (s.badgeLevel < kBadgeMaxLevel) ++s.badgeLevel;
    } else if (s.badgeLevel > 0) {
        --s.badgeLevel;
    } else {
        // Reached on the call after the level fell to 0, which ends the cycle and lets the next
        // hour start a new one.
        s.badgeState = kBadgeHidden;
        return;
    }
    // Tested after the state has moved on, so the fade keeps its course without a renderer.
    if (!g_renderer) return;
    const int right = g_renderer->width - 140;
    const auto textureWidth = static_cast<int>(texture->width), textureHeight = static_cast<int>(texture->height);
    // The level becomes the alpha over white: 220 gives 0xDCFFFFFF. On a screen 1024 wide the
    // badge's right edge is at 884.
    tal::DrawTexturedQuad({right - textureWidth, 45, right, textureHeight + 45}, 0, kOverlayRhw,
                          static_cast<uint32_t>(s.badgeLevel) << 24 | 0xFFFFFF, texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

void UpdateTextureFromPixels(CTexture* texture, int width, int height, const uint32_t* pixels) {
    if (!texture || !pixels || width <= 0 || height <= 0) return;
    // The lower limit of 1 guards the divisions against a zero divisor. A 256 x 128 picture with
    // divisor 2 gets a 128 x 64 texture, while Update still receives 256 x 128, the size at which
    // pixels is laid out.
    const int divisor = texture->fullSize == 1 ? 1 : std::max(TextureReductionDivisor, 1);
    texture->Recreate(static_cast<uint32_t>(width / divisor), static_cast<uint32_t>(height / divisor),
                      texture->format);
    texture->Update(0, 0, width, height, pixels, texture->keyFlag, 0);
}

void SetWorldMapFlag3Source(WorldMapFlag3Source source) { g_worldMapFlag3 = source; }

int32_t GetWorldMapFlag3() {
    // Read once into a local, so the null check and the call see the same pointer even if another
    // source is installed in between.
    WorldMapFlag3Source source = g_worldMapFlag3;
    return source ? source() : 0;
}

void CRenderer::DrawFrameOverlays() {
    if (GetTextLanguage().serviceType == 0) DrawGameGradeBadge();
    if (g_screenOverlays.timeFontFlag) {
        const auto* act = Resource<CActRes>(kTimeFontAct);
        const auto* spr = Resource<CSprRes>(kTimeFontSpr);
        const float scale = static_cast<float>(height / 700);
        tal::DrawActSprite(100, 100, act, spr, 0, 0, scale * 0.5f, 0.0f, kWhite, kOverlayFlags);
        tal::DrawActSprite(100, 200, act, spr, 1, 0, scale, 0.0f, kWhite, kOverlayFlags);
    }
    if (GetWorldMapFlag3() == 1) DrawTeamScores();
    // Works directly on the back buffer, so it alters the picture already there and not the quads
    // queued just above.
    ApplyDistortion(*this);
}

void CRenderer::DrawTeamScores() {
    const ScreenOverlayState& s = g_screenOverlays;
    // A negative score for either team hides the whole board.
    if (s.teamScoreA < 0 || s.teamScoreB < 0) return;
    tal::DrawTexturedQuad({width - 280, 26, width - 232, 74}, 0, kOverlayRhw, kTeamBoardColour,
                          OverlayTexture(kTeamATexture), 0.0f, 0.0f, 1.0f, 1.0f);
    tal::DrawTexturedQuad({width - 280, 84, width - 232, 132}, 0, kOverlayRhw, kTeamBoardColour,
                          OverlayTexture(kTeamBTexture), 0.0f, 0.0f, 1.0f, 1.0f);
    const auto* act = Resource<CActRes>(kRankFontAct);
    const auto* spr = Resource<CSprRes>(kRankFontSpr);
    // The two team pictures are queued by now, so missing digit sprites leave the board without
    // numbers.
    if (!act || !spr) return;
    // Both scores share one units column. If either has two digits the column moves 32 pixels
    // right, which puts the tens digit at width - 207, where a lone digit would stand: 849 and 817
    // on a screen 1024 wide.
    const int x = s.teamScoreA < 10 && s.teamScoreB < 10 ? width - 207 : width - 175;
    // The heights 50 and 108 are the middles of the two team pictures, which span 26 to 74 and 84
    // to 132.
    DrawScoreDigits(s.teamScoreA, x, 50, act, spr);
    DrawScoreDigits(s.teamScoreB, x, 108, act, spr);
}
