#pragma once
// What is drawn over the finished frame between CRenderer::DrawScene and
// CRenderer::Flip: text written straight into the back buffer, and the game
// mode's per-frame overlays (CRenderer::DrawFrameOverlays): the
// content-rating badge at the top of every hour, the time-font sprites, the
// two-team score board and the screen distortion. Main thread only.
#include "platform/TextRasterizer.h"

#include <cstdint>

class CTexture;

// The overlays' state, one instance for the program. The actor and mode code
// set the distortion count and mode and reset the count to 0; the server's
// messages set the team scores.
struct ScreenOverlayState {
    uint8_t badgeState = 0;     // kBadgeHidden, kBadgeFadingIn, kBadgeFadingOut
    int32_t badgeLevel = 0;     // alpha of the badge, 0..kBadgeMaxLevel
    int32_t timeFontFlag = 0;   // non-zero: draw the time-font sprites (a diagnostic switch)
    int32_t teamScoreA = 0;     // the board shows only while both scores are 0 or more
    int32_t teamScoreB = 0;
    int32_t distortionCount = 0;  // cycles left; the effect runs while above 0
    uint8_t distortionMode = 0;   // 0 repeat rows, 1 shift rows sideways, 2 off
    int16_t distortionPhase = 0;  // band-size phase, 2..16
    // The graphics settings' screen-effects option; on until they say otherwise.
    bool screenEffects = true;
};
extern ScreenOverlayState g_screenOverlays;

inline constexpr uint8_t kBadgeHidden = 0;
inline constexpr uint8_t kBadgeFadingIn = 1;
inline constexpr uint8_t kBadgeFadingOut = 2;
inline constexpr int32_t kBadgeMaxLevel = 220;

// One line of text (bytes in the service's code page) drawn into the back
// buffer of g_renderer with the cell's top-left corner at (x, y), in the
// default face at size 12, colour 0x00BBGGRR. It shows in the next presented
// frame; nothing is queued in the render lists. The back buffer is locked
// only while the text is drawn, and not at all for an empty text.
void TextOutOnScreen(int x, int y, const char* text, uint32_t colour);

// Extent of length bytes of text (0: up to the terminating zero) in a font
// (style non-zero: bold), honouring a code-page escape. A null or empty text
// measures (0, 0). Measuring needs no back buffer and locks none.
void MeasureScreenText(tal::platform::TextSize* out, const char* text, int length, int face, int size, int style);

// The content-rating badge: starts fading in at minute 0, second 0 of every
// hour (local time), starts fading out from second 10 of that minute, and is
// queued as a screen quad while it shows.
void DrawGameGradeBadge();

// Remakes texture in its format at width x height (divided by
// TextureReductionDivisor unless it is kept at full size) and writes the
// 32-bit pixels at (0, 0). Nothing for a null texture or no pixels.
void UpdateTextureFromPixels(CTexture* texture, int width, int height, const uint32_t* pixels);

// The game state's third map-kind flag of the current world (1 shows the
// team score board). The game state installs its answer; until then 0.
using WorldMapFlag3Source = int32_t (*)();
void SetWorldMapFlag3Source(WorldMapFlag3Source source);
int32_t GetWorldMapFlag3();
